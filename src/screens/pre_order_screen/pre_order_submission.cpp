/*
 * Turns one diner's cart lines into the payload the server receives. Each line is priced on its
 * pre-tax base times quantity and taxed at its type's rate. Each is kept twice: as a processed
 * item for the header's computation, and as an order item. The header is then computed from the
 * processed items, the waiter code, the diner's account and the trimmed observation. A separate
 * summary adds up units and tax-inclusive prices for display.
 */
#include "screens/pre_order_screen/pre_order_submission.h"

#include "core/money.h"

namespace {
// Values written to tipvend: 2 marks a line flagged as priority, 1 any other line.
constexpr int priorityLine = 2;
constexpr int normalLine = 1;

ProcessedItem processed(const CartItem &line, const IvaRates &rates) {
    ProcessedItem item;
    item.cartItem = line;
    // The tax is a percentage of the pre-tax subtotal: a preart1 of 10.00, a quantity of 3 and a
    // rate of 16 give a subtotal of 30.00 and an ivaAmount of 0.16 × 30.00 = 4.80.
    item.subtotal = line.articulo.preart1 * line.quantity;
    item.ivaType = int(line.articulo.iva);
    item.ivaAmount = rates.rateFor(item.ivaType) / 100.0 * item.subtotal;
    return item;
}
} // namespace

DinerSubmission dinerSubmission(const QList<CartItem> &lines, const QString &codper,
                                const QString &personId, const QString &observacion,
                                const IvaRates &rates) {
    QList<ProcessedItem> processedLines;
    DinerSubmission submission;
    for (const CartItem &line : lines) {
        const ProcessedItem item = processed(line, rates);
        processedLines.append(item);
        // As the server writes them: the base price, the price shown and the type's rate.
        submission.items.append({.codart = line.articulo.codart,
                                 .canven = line.quantity,
                                 .preven = line.articulo.preart1,
                                 .prevenr = line.articulo.preciop,
                                 .ivaven = rates.rateFor(item.ivaType),
                                 .iscven = line.articulo.isc,
                                 .icui = line.articulo.icuiv,
                                 .desser = line.notes,
                                 .tipvend = line.esPrioridad ? priorityLine : normalLine});
    }
    // The header is computed only after the loop, so it sees every processed line; the observation
    // is trimmed here, so spaces typed around it never reach the server.
    submission.header =
        PreOrderHeader::calculate(codper, processedLines, personId, observacion.trimmed());
    return submission;
}

QString dinerSummary(const QList<CartItem> &lines) {
    int units = 0;
    double total = 0.0;
    for (const CartItem &line : lines) {
        units += line.quantity;
        // Uses preciop, the price with taxes already in, so the total matches what the diner sees;
        // an empty list gives "0 ítems" and a zero total.
        total += line.articulo.preciop * line.quantity;
    }
    return QStringLiteral("%1 ítems • Total: %2").arg(units).arg(formatBs(total));
}

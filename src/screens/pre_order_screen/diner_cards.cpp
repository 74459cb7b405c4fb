/*
 * Builds the review's per-diner cards from the numbered lines: rowOf turns one line into a display
 * row, and dinerCards groups the lines by diner, puts each extra right after its main line and
 * copies each diner's sending and collapsed state into its card.
 */
#include "screens/pre_order_screen/diner_cards.h"

#include "core/money.h"
#include "screens/pre_order_screen/pre_order_submission.h"

namespace {
// An attached extra never shows notes, even if it has some; other lines with notes get the "Notas:
// " prefix, and the price is the article's preciop passed through formatBs.
ReviewRowData rowOf(const ReviewLine &line) {
    const CartItem &item = line.item;
    return {.lineId = line.id,
            .name = item.articulo.desart,
            .notes = item.notes.isEmpty() || line.isAttachedExtra()
                         ? QString()
                         : QStringLiteral("Notas: ") + item.notes,
            .quantity = item.quantity,
            .priority = item.esPrioridad,
            .extra = line.isAttachedExtra(),
            .price = formatBs(item.articulo.preciop)};
}
} // namespace

QList<DinerCardData> dinerCards(const QList<ReviewLine> &lines, const QList<Person> &people,
                                const QSet<QString> &sending, const QSet<QString> &collapsed) {
    QList<DinerCardData> cards;
    for (const Person &person : people) {
        QList<CartItem> items;
        QList<ReviewRowData> rows;
        for (const ReviewLine &line : lines) {
            if (line.item.personId != person.id)
                continue;
            // Extras are counted in the card's summary here even though they are skipped as rows
            // of their own.
            items.append(line.item);
            if (line.isAttachedExtra())
                continue;
            rows.append(rowOf(line));
            // The whole list is scanned for each main line, so an extra shows under its parent
            // wherever it sits in the list.
            for (const ReviewLine &extra : lines)
                if (extra.parentId == line.id)
                    rows.append(rowOf(extra));
        }
        // A diner with no lines gets no card.
        if (items.isEmpty())
            continue;
        cards.append({.personId = person.id,
                      .name = person.name,
                      .summary = dinerSummary(items),
                      .sending = sending.contains(person.id),
                      .expanded = !collapsed.contains(person.id),
                      .rows = std::move(rows)});
    }
    return cards;
}

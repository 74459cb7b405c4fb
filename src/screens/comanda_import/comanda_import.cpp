/*
 * Checks the items of a scanned order code and feeds them, one after another, into a screen's
 * cart. `readItems` checks the whole list first through `readItem`, which throws through
 * `refuseItem` at the first wrong entry. `load` verifies the token, reads the items and awaits the
 * caller's `add` for each in turn, counting additions and collecting skipped codes. Any exception
 * it catches becomes the side's dialog, worded by `failureDialog`. `scan` pushes the scanner
 * screen and awaits its text.
 */
#include "screens/comanda_import/comanda_import.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "screens/scanner_screen/scanner_screen.h"
#include "services/comanda_token.h"

#include <QJsonArray>
#include <cmath>

namespace comandaimport {
namespace {

// The item at `number` (counted from 1) is wrong in the way `problem` says.
[[noreturn]] void refuseItem(qsizetype number, const QString &codart, const QString &problem) {
    // With no code the item is named by its number alone; item 3 with code "A1" becomes "el
    // producto 3 del QR (A1)".
    const QString which =
        codart.isEmpty() ? QStringLiteral("el producto %1 del QR").arg(number)
                         : QStringLiteral("el producto %1 del QR (%2)").arg(number).arg(codart);
    throw AppError(which + QLatin1Char(' ') + problem);
}

// The checks run in a fixed order (object, code, quantity, note), so the message names the first
// problem found. Only the blank test trims the code; the code is kept exactly as sent.
Item readItem(const QJsonValue &value, qsizetype number, Side side) {
    if (!value.isObject())
        refuseItem(number, {}, QStringLiteral("no es un producto."));
    const QJsonObject entries = value.toObject();
    const QJsonValue codart = entries.value(u"codart");
    if (!codart.isString() || codart.toString().trimmed().isEmpty())
        refuseItem(number, {}, QStringLiteral("no tiene código de artículo."));
    Item item{.codart = codart.toString()};

    const QJsonValue cantidad = entries.value(u"cantidad");
    // A quantity sent as a JSON string such as "2" is refused here on both sides.
    if (!cantidad.isDouble())
        refuseItem(number, item.codart, QStringLiteral("no tiene una cantidad numérica."));
    const double amount = cantidad.toDouble();
    // Truncation cuts towards zero: on the kiosk 2.7 becomes 2 and 0.9 becomes 0, which the range
    // test below then refuses; the waiter's side refuses 2.7 outright.
    const double whole = std::trunc(amount);
    // The kiosk sells whole units of what it is asked for; the waiter's side takes whole
    // numbers only.
    if (side == Side::waiter && whole != amount)
        refuseItem(number, item.codart,
                   QStringLiteral("tiene la cantidad %1, que no es un número entero.").arg(amount));
    // The range is tested on the truncated value, so the kiosk accepts 999.5 as 999 but refuses
    // 1000.
    if (whole < 1 || whole > maxQuantity)
        refuseItem(number, item.codart,
                   QStringLiteral("tiene la cantidad %1; debe estar entre 1 y %2.")
                       .arg(amount)
                       .arg(maxQuantity));
    // Here `whole` lies between 1 and maxQuantity, so the conversion keeps its value.
    item.cantidad = int(whole);

    const QJsonValue nota = entries.value(u"nota");
    // A string note is taken on both sides. On the kiosk a missing or null note leaves `nota`
    // empty. Any other type, such as a number, is refused on both sides.
    if (nota.isString())
        item.nota = nota.toString();
    else if (side == Side::waiter || !(nota.isUndefined() || nota.isNull()))
        refuseItem(number, item.codart, QStringLiteral("no tiene una nota de texto."));
    // The length is QString::size, counted in UTF-16 code units; an empty note passes.
    if (item.nota.size() > maxNoteLength)
        refuseItem(number, item.codart,
                   QStringLiteral("tiene una nota de más de %1 caracteres.").arg(maxNoteLength));
    return item;
}

struct FailureDialog {
    QString title;
    QString message;
};

// A TokenError from the token check gets the QR wording, and an expired code gets the same text on
// both sides. Every other exception, including the AppError thrown by readItems, gets the side's
// generic title with errorMessage's text.
FailureDialog failureDialog(Side side, const std::exception &error) {
    if (const auto *token = dynamic_cast<const comandatoken::TokenError *>(&error)) {
        if (token->isExpired())
            return {QStringLiteral("QR Expirado"),
                    QStringLiteral("Este código QR ya no es válido.")};
        if (side == Side::kiosk)
            return {QStringLiteral("QR Inválido"),
                    QStringLiteral("Error al leer el código: ") + token->message()};
        return {QStringLiteral("QR Inválido"),
                QStringLiteral("Este código QR no es válido o no puede ser leído. (") +
                    token->message() + QLatin1Char(')')};
    }
    if (side == Side::kiosk)
        return {QStringLiteral("Error"),
                QStringLiteral("Error al procesar la comanda: ") + errorMessage(error)};
    return {QStringLiteral("Error Inesperado"),
            QStringLiteral("Ocurrió un error al procesar la comanda: ") + errorMessage(error)};
}

} // namespace

// The structure and the item count are checked before any item is read, so a list over maxItems is
// refused without looking at its entries. An empty "items" array gives an empty list.
QList<Item> readItems(const QJsonObject &payload, Side side) {
    const QJsonValue data = payload.value(u"data");
    if (!data.isObject())
        throw AppError(QStringLiteral("el código no trae ninguna comanda (\"data\")."));
    const QJsonValue items = data.toObject().value(u"items");
    if (!items.isArray())
        throw AppError(QStringLiteral("la comanda del código no trae productos (\"items\")."));
    const QJsonArray list = items.toArray();
    if (list.size() > maxItems)
        throw AppError(QStringLiteral("la comanda trae %1 productos; un código admite %2 como "
                                      "máximo.")
                           .arg(list.size())
                           .arg(maxItems));
    QList<Item> read;
    for (qsizetype i = 0; i < list.size(); ++i)
        read.append(readItem(list.at(i), i + 1, side));
    return read;
}

// A result that is not a string, or is empty, means the scanner gave no code.
QCoro::Task<std::optional<QString>> scan(AppShell &shell) {
    auto scanned = shell.navigator()->push(new ScannerScreen(shell));
    const QVariant text = co_await scanned;
    if (text.typeId() != QMetaType::QString || text.toString().isEmpty())
        co_return std::nullopt;
    co_return text.toString();
}

// `text` and `add` are taken by value so that they live in the coroutine's frame across each
// suspension.
QCoro::Task<std::optional<Report>> load(AppShell &shell, QPointer<QObject> screen, Side side,
                                        QString text, AddItem add) {
    NoticeCenter &notices = *shell.notices();
    notices.show(Notice::information(QStringLiteral("Procesando comanda...")));
    Report report;
    std::optional<FailureDialog> failure;
    try {
        // Every item is checked before the first `add`, so one wrong item leaves the cart
        // untouched.
        const QList<Item> items = readItems(comandatoken::verify(text), side);
        for (const Item &item : items) {
            auto adding = add(item);
            // Each add is awaited before the next starts. If the screen closed meanwhile, the
            // coroutine returns at once without touching the notice.
            const Outcome outcome = co_await adding;
            if (!screen)
                co_return std::nullopt;
            // A code is skipped once however often it repeats: two unadded items "B" leave skipped
            // as ["B"]. Added lines are counted each time.
            if (outcome == Outcome::added)
                ++report.added;
            else if (!report.skipped.contains(item.codart))
                report.skipped.append(item.codart);
        }
    } catch (const std::exception &error) {
        // The dialog is only chosen here and shown later, after the screen check and once the
        // notice is gone. Lines that `add` put in the cart before the failure stay there, but the
        // report is dropped.
        failure = failureDialog(side, error);
    }
    if (!screen)
        co_return std::nullopt;
    notices.hideCurrent();
    if (failure) {
        shell.dialogs()->showMessage(failure->title, failure->message);
        co_return std::nullopt;
    }
    co_return report;
}

QString skippedCodes(const Report &report) {
    // An empty report gives an empty string.
    return report.skipped.join(QStringLiteral(", "));
}

} // namespace comandaimport

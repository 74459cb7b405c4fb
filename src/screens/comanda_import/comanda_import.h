#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppShell;

// The import of a customer's order from the signed QR code of the ordering service, shared by
// the kiosk and the waiter's catalogue: the two differ only in how an item's entries are read,
// how its article is found and added, and in their messages.
namespace comandaimport {

// Whose rules read the items and word the failures.
enum class Side { kiosk, waiter };

// What one code may ask for: more is no customer's order and is refused whole.
inline constexpr qsizetype maxItems = 200;
inline constexpr int maxQuantity = 999;
inline constexpr qsizetype maxNoteLength = 200;

struct Item {
    QString codart;
    int cantidad = 0;
    QString nota;
};

// The items under the payload's "data"."items", every one checked before any is added: a code,
// a quantity from 1 to maxQuantity (the kiosk cuts a fraction towards zero, the waiter's side
// takes whole numbers only), a note of at most maxNoteLength characters (the kiosk reads a
// missing or null note as none, the waiter's side requires one). Throws AppError naming the
// first wrong item by its number and code.
QList<Item> readItems(const QJsonObject &payload, Side side);

enum class Outcome {
    added,
    unknown, // no article with that code
    refused, // the article is there but could not be added (sold out)
};

// What an import did: the lines added, and the codes of the items left out, each once.
struct Report {
    int added = 0;
    QStringList skipped;
};

// Adds one checked item to the screen's cart. May fail (an article looked up in the database).
using AddItem = std::function<QCoro::Task<Outcome>(Item)>;

// Opens the scanner over the current screen: the text of the code read, or nothing when the
// operator went back.
QCoro::Task<std::optional<QString>> scan(AppShell &shell);

// Imports the order of the code `text`: the blue "Procesando comanda..." notice, the check of
// the token and of all its items, then each item through `add`, one after the other, and the
// notice is dismissed. A code that fails opens `side`'s error dialog and adds nothing; a failure
// while adding keeps the lines added before it. Empty after a failure or when `screen` has gone.
QCoro::Task<std::optional<Report>> load(AppShell &shell, QPointer<QObject> screen, Side side,
                                        QString text, AddItem add);

// The codes of `report`'s skipped items for a message: "A, B".
QString skippedCodes(const Report &report);

} // namespace comandaimport

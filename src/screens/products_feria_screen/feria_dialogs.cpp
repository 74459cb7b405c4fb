/*
 * Turns the price dialog's quantity text into units: unreadable text counts as 1, zero or less
 * gives none.
 */
#include "screens/products_feria_screen/feria_dialogs.h"

std::optional<int> priceDialogQuantity(const QString &text) {
    bool readable = false;
    const int quantity = text.trimmed().toInt(&readable);
    if (!readable)
        return 1;
    if (quantity <= 0)
        return std::nullopt;
    return quantity;
}

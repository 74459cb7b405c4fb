/*
 * Prices a cart line: the subtotal is preciop times quantity, and the tax is the type's percentage
 * rate of it. For example, rate 16 on a subtotal of 50 gives 8.
 */
#include "models/processed_item.h"

ProcessedItem ProcessedItem::fromCartItem(const CartItem &cartItem, const IvaRates &rates) {
    ProcessedItem processed;
    processed.cartItem = cartItem;
    processed.subtotal = cartItem.articulo.preciop * cartItem.quantity;
    processed.ivaType = int(cartItem.articulo.iva);
    processed.ivaAmount = rates.rateFor(processed.ivaType) / 100.0 * processed.subtotal;
    return processed;
}

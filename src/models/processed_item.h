#pragma once

#include "models/cart_item.h"
#include "models/iva_rates.h"

// A waiter's cart line prepared for sending, with its amounts.
struct ProcessedItem {
    CartItem cartItem;
    double subtotal = 0.0;  // the article's preciop × quantity
    int ivaType = 0;        // the article's tax type
    double ivaAmount = 0.0; // the type's rate applied to the subtotal

    static ProcessedItem fromCartItem(const CartItem &cartItem, const IvaRates &rates);
};

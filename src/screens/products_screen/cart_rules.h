#pragma once

#include "models/articulo.h"
#include "models/cart_item.h"

#include <QList>
#include <QString>

// The rules of a waiter's cart lines that the catalogue and its dialogs share.

// The notes of a line: the flavours' names joined by ", ", then ". " and the free note; the
// names alone without a free note, the free note alone without flavours.
QString composeNotes(const QList<Articulo> &flavours, const QString &freeNote);

// The free note of a line, as the notes dialog edits it: its notes without the flavour names
// they begin with (and the ". " after them). Waiter's and fair lines alike.
QString freeNoteOf(const QString &notes, const QList<Articulo> &flavours);

// The cart as it goes to review: lines for the same article, diner and notes become one line
// with the summed quantity, where the first of them stood (keeping its priority and flavours).
QList<CartItem> mergedForReview(const QList<CartItem> &cart);

// Units in the cart.
int cartUnits(const QList<CartItem> &cart);
// Price of the cart; flavours add nothing.
double cartTotal(const QList<CartItem> &cart);

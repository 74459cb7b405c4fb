/*
 * Shared rules for a waiter's cart lines: notes are built from flavour names plus a free note and
 * split back apart, lines are merged for review, and units and prices are summed over all lines.
 */
#include "screens/products_screen/cart_rules.h"

#include <QStringList>

namespace {
QString flavourNames(const QList<Articulo> &flavours) {
    QStringList names;
    for (const Articulo &flavour : flavours)
        names << flavour.desart;
    return names.join(QStringLiteral(", "));
}
} // namespace

QString composeNotes(const QList<Articulo> &flavours, const QString &freeNote) {
    const QString names = flavourNames(flavours);
    if (names.isEmpty())
        return freeNote;
    if (freeNote.isEmpty())
        return names;
    return names + QStringLiteral(". ") + freeNote;
}

QString freeNoteOf(const QString &notes, const QList<Articulo> &flavours) {
    const QString names = flavourNames(flavours);
    if (!notes.startsWith(names))
        return notes;
    // With flavours Fresa and Mango and notes "Fresa, Mango. Sin hielo", the rest is ". Sin
    // hielo", and dropping the dot and spaces leaves "Sin hielo".
    QString rest = notes.mid(names.size()).trimmed();
    if (rest.startsWith(QLatin1Char('.')))
        rest = rest.mid(1).trimmed();
    return rest;
}

QList<CartItem> mergedForReview(const QList<CartItem> &cart) {
    QList<CartItem> merged;
    for (const CartItem &line : cart) {
        // Lines match on article code, diner and exact notes; a match adds to the earlier line, so
        // lines of 2 and 1 become one line of 3.
        const auto same = std::find_if(merged.begin(), merged.end(), [&line](const CartItem &m) {
            return m.articulo.codart == line.articulo.codart && m.personId == line.personId &&
                   m.notes == line.notes;
        });
        if (same == merged.end())
            merged.append(line);
        else
            same->quantity += line.quantity;
    }
    return merged;
}

int cartUnits(const QList<CartItem> &cart) {
    int units = 0;
    for (const CartItem &line : cart)
        units += line.quantity;
    return units;
}

double cartTotal(const QList<CartItem> &cart) {
    double total = 0;
    for (const CartItem &line : cart)
        total += line.articulo.preciop * line.quantity;
    return total;
}

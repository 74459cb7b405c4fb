/*
 * Builds product cards from articles and serves them to QML as a one-role list model. setCards
 * merges a new position-ordered list into the rows already shown, so it does not reset the model.
 * Rows whose position is gone are removed, new positions are inserted, and rows present in both
 * lists are updated in place only when they differ. _remove and _insert wrap each change in the
 * begin/end notifications, so the view keeps its delegates for rows that stay.
 */
#include "screens/products_screen/product_grid_model.h"

#include "core/money.h"
#include "models/articulo.h"

ProductCardData ProductCardData::of(const Articulo &articulo) {
    // The card reads "Elegir Opciones" only when codmar is non-empty. soldOut stays false and
    // position stays 0 here.
    return {.codart = articulo.codart,
            .desart = articulo.desart,
            .price = formatBs(articulo.preciop),
            .actionText = articulo.codmar.isEmpty() ? QStringLiteral("Añadir")
                                                    : QStringLiteral("Elegir Opciones")};
}

int ProductGridModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant ProductGridModel::data(const QModelIndex &index, int role) const {
    // Any role other than ProductRole, or an invalid index, gives an empty QVariant.
    if (role != ProductRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(_cards.at(index.row()));
}

QHash<int, QByteArray> ProductGridModel::roleNames() const {
    return {{ProductRole, "product"}};
}

void ProductGridModel::_remove(int first, int count) {
    beginRemoveRows({}, first, first + count - 1);
    _cards.remove(first, count);
    endRemoveRows();
}

void ProductGridModel::_insert(int at, const QList<ProductCardData> &cards) {
    beginInsertRows({}, at, at + int(cards.size()) - 1);
    // Reserves default cards at `at` and then overwrites them with the copy, so the whole run
    // arrives in one insert notification.
    _cards.insert(at, cards.size(), {});
    std::copy(cards.cbegin(), cards.cend(), _cards.begin() + at);
    endInsertRows();
}

void ProductGridModel::setCards(const QList<ProductCardData> &cards) {
    // Both lists are ordered by position: walk them together, removing the rows whose position
    // is gone, inserting the new ones, and refreshing the rows that stay.
    int row = 0;
    qsizetype next = 0;
    // The loop walks old and new lists in step. Example: old positions [1,3,5] and new [3,4]. 1 is
    // removed, 3 is kept or refreshed, 4 is inserted before 5, and 5 is removed once `cards` is
    // used up, leaving [3,4].
    while (row < _cards.size() || next < cards.size()) {
        if (next == cards.size() ||
            (row < _cards.size() && _cards.at(row).position < cards.at(next).position)) {
            // Gathers every following old row that also comes before the next new position, so a
            // run is removed in one call.
            int count = 1;
            while (
                row + count < _cards.size() &&
                (next == cards.size() || _cards.at(row + count).position < cards.at(next).position))
                ++count;
            _remove(row, count);
        } else if (row == _cards.size() || cards.at(next).position < _cards.at(row).position) {
            qsizetype end = next + 1;
            while (end < cards.size() &&
                   (row == _cards.size() || cards.at(end).position < _cards.at(row).position))
                ++end;
            _insert(row, cards.mid(next, end - next));
            row += int(end - next);
            next = end;
        } else {
            // Positions match here. The defaulted operator== compares every field, so dataChanged
            // fires only when something shown actually changed.
            if (!(_cards.at(row) == cards.at(next))) {
                _cards[row] = cards.at(next);
                emit dataChanged(index(row), index(row), {ProductRole});
            }
            ++row;
            ++next;
        }
    }
}

/*
 * Keeps a QML list model of diner cards in step with a fresh list by removing, updating and
 * inserting single rows, so delegates of diners that stay keep their place; rowCount, data and
 * roleNames expose each card under the one "card" role.
 */
#include "screens/pre_order_screen/diner_card_model.h"

#include <QSet>

int DinerCardModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant DinerCardModel::data(const QModelIndex &index, int role) const {
    if (role != CardRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(_cards.at(index.row()));
}

QHash<int, QByteArray> DinerCardModel::roleNames() const {
    return {{CardRole, "card"}};
}

void DinerCardModel::setCards(const QList<DinerCardData> &cards) {
    QSet<QString> kept;
    for (const DinerCardData &card : cards)
        kept.insert(card.personId);
    // Rows are removed from the last one down, so removing a row never shifts the rows still to be
    // checked.
    for (int row = int(_cards.size()) - 1; row >= 0; --row) {
        if (kept.contains(_cards.at(row).personId))
            continue;
        beginRemoveRows({}, row, row);
        _cards.removeAt(row);
        endRemoveRows();
    }
    // What is left is in the new order: each new card is the next row or comes before it.
    for (int row = 0; row < cards.size(); ++row) {
        const DinerCardData &card = cards.at(row);
        // Example: shown A, B, C and new A, C, D: B was removed above, rows 0 and 1 match A and C
        // and are updated only if they differ, and D is inserted at row 2.
        if (row < _cards.size() && _cards.at(row).personId == card.personId) {
            if (!(_cards.at(row) == card)) {
                _cards[row] = card;
                emit dataChanged(index(row), index(row), {CardRole});
            }
            continue;
        }
        beginInsertRows({}, row, row);
        _cards.insert(row, card);
        endInsertRows();
    }
}

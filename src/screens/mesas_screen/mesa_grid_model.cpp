/*
 * Serves the floor's cards to QML under the one role "card" and replaces the list in place.
 * setCards compares old and new rows position by position, reports each run of changed rows as one
 * dataChanged, and then inserts or removes only the tail, so a row that stays keeps its delegate.
 */
#include "screens/mesas_screen/mesa_grid_model.h"

int MesaGridModel::rowCount(const QModelIndex &parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(_cards.size());
}

QVariant MesaGridModel::data(const QModelIndex &index, int role) const {
    if (role != CardRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return QVariant::fromValue(_cards.at(index.row()));
}

QHash<int, QByteArray> MesaGridModel::roleNames() const {
    return {{CardRole, "card"}};
}

// Example: 5 old cards, 3 new ones, and rows 1 and 2 differ gives one dataChanged for rows 1 to 2
// and then the removal of rows 3 to 4.
void MesaGridModel::setCards(QList<MesaCardData> cards) {
    const int common = int(std::min(_cards.size(), cards.size()));
    // Runs of changed rows are reported together.
    for (int row = 0; row < common;) {
        if (_cards.at(row) == cards.at(row)) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < common && !(_cards.at(row) == cards.at(row))) {
            _cards[row] = cards.at(row);
            ++row;
        }
        emit dataChanged(index(first), index(row - 1), {CardRole});
    }
    if (cards.size() > _cards.size()) {
        beginInsertRows({}, common, int(cards.size()) - 1);
        _cards.append(cards.mid(common));
        endInsertRows();
    } else if (cards.size() < _cards.size()) {
        beginRemoveRows({}, common, int(_cards.size()) - 1);
        _cards.resize(common);
        endRemoveRows();
    }
}

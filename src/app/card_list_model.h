#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QVariant>

// A list of cards for a QML view, one value type per row under the role "card". An update
// changes rows in place by position: a delegate that stays on screen keeps its item (its
// animations, its scroll position) while its card changes, and only changed rows are reported.
//
// A concrete model derives from it with Q_OBJECT and its QML registration.
template<typename Card>
class CardListModel : public QAbstractListModel {
public:
    enum Role { CardRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : int(_cards.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (role != CardRole ||
            !this->checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid))
            return {};
        return QVariant::fromValue(_cards.at(index.row()));
    }

    QHash<int, QByteArray> roleNames() const override { return {{CardRole, "card"}}; }

    void setCards(QList<Card> cards) {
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
            emit this->dataChanged(this->index(first), this->index(row - 1), {CardRole});
        }
        if (cards.size() > _cards.size()) {
            this->beginInsertRows({}, common, int(cards.size()) - 1);
            _cards.append(cards.mid(common));
            this->endInsertRows();
        } else if (cards.size() < _cards.size()) {
            this->beginRemoveRows({}, common, int(_cards.size()) - 1);
            _cards.resize(common);
            this->endRemoveRows();
        }
    }

    const QList<Card> &cards() const { return _cards; }

private:
    QList<Card> _cards;
};

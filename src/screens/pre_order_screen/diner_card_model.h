#pragma once

#include "screens/pre_order_screen/diner_cards.h"

#include <QAbstractListModel>

// The review's diner cards. Rows follow their diner: a card whose lines change is updated in
// place and keeps its delegate, a diner whose lines were all sent loses only its own row.
class DinerCardModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the order review")

public:
    enum Role { CardRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // `cards` keep the order of the diners, as the ones shown do.
    void setCards(const QList<DinerCardData> &cards);
    const QList<DinerCardData> &cards() const { return _cards; }

private:
    QList<DinerCardData> _cards;
};

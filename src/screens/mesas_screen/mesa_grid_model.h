#pragma once

#include "screens/mesas_screen/mesa_card.h"

#include <QAbstractListModel>

// The cards of the floor grid. An update changes rows in place by position, so a card that
// stays on screen keeps its delegate (and its pulse) while its table changes state.
class MesaGridModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the table floor")

public:
    enum Role { CardRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setCards(QList<MesaCardData> cards);
    const QList<MesaCardData> &cards() const { return _cards; }

private:
    QList<MesaCardData> _cards;
};

#pragma once

#include "screens/comandas_screen/comanda_card.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// One page of a ticket list: the rows from page × 8 on, at most eight. Rows move between pages
// as tickets come and go; a card that stays on its page keeps its delegate.
class ComandaPageModel : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ComandaListModel *tickets READ tickets WRITE setTickets NOTIFY ticketsChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    ComandaListModel *tickets() const { return _tickets; }
    void setTickets(ComandaListModel *tickets);
    int page() const { return _page; }
    void setPage(int page);

signals:
    void ticketsChanged();
    void pageChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QPointer<ComandaListModel> _tickets;
    int _page = 0;
};

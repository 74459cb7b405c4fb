/*
 * A proxy over a ComandaListModel that lets through only the rows of the current page; changing
 * the page, or rows coming and going in the source, refilters it.
 */
#include "screens/comandas_screen/comanda_page_model.h"

#include "screens/comandas_screen/comanda_board.h"

void ComandaPageModel::setTickets(ComandaListModel *tickets) {
    if (tickets == _tickets)
        return;
    // The old source is disconnected so its row changes no longer refilter this proxy.
    if (_tickets)
        disconnect(_tickets, nullptr, this, nullptr);
    _tickets = tickets;
    setSourceModel(tickets);
    // A row's page depends on the rows before it: any insertion or removal moves the others.
    if (tickets)
        for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(tickets, change, this, &ComandaPageModel::invalidateFilter);
    emit ticketsChanged();
}

void ComandaPageModel::setPage(int page) {
    if (page == _page)
        return;
    _page = page;
    invalidateFilter();
    emit pageChanged();
}

bool ComandaPageModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const {
    // Page 1 accepts source rows 8 to 15; a negative page accepts none.
    return sourceRow / comandasPerPage == _page;
}

#pragma once

#include "screens/mesas_screen/mesas_state.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <array>

// Which tables the floor lists, how it counts them, and how the grid is laid out.

// The administrator view (staff type "1") also lists delivery and open tables.
bool isAdministrator(const QString &tipper);

bool passesFilter(MesaFilterStatus filter, const MesaPv &mesa);

using FilterCounts = std::array<int, mesaFilterCount>;

// Per filter, over every visible table of every location. "Todas" counts delivery tables only
// in the administrator view; the other counts do not depend on the view.
FilterCounts filterCounts(const QList<MesaPv> &mesas, bool administrator);

// The chip label: "Libres", or "Libres (3)" with a count of 1 or more.
QString filterChipLabel(MesaFilterStatus filter, int count);

// One filter chip of the floor.
struct FilterChip {
    Q_GADGET
    QML_VALUE_TYPE(filterChip)
    Q_PROPERTY(int filter MEMBER filter CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    int filter = 0; // a MesaFilterStatus
    QString label;  // with its count
    bool selected = false;

    bool operator==(const FilterChip &) const = default;
};

// The chips the view shows: delivery only in the administrator view.
QList<FilterChip> filterChips(const FilterCounts &counts, MesaFilterStatus current,
                              bool administrator);

// The visible tables of the view and location that pass the filter, sorted by name `mesapv`
// comparing character codes ("1", "10", "2").
QList<MesaPv> filterAndSortMesas(const MesasState &state, bool administrator);

// The tables that other (hidden) tables are linked under, each with the codes of those tables.
QHash<QString, QStringList> linkedTablesByMain(const QList<MesaPv> &mesas);

// The alerts of the selected location, or all of them when none is selected. While a location
// is selected, an alert of a table that is not on the floor is not shown.
QList<AlertMessage> visibleAlerts(const MesasState &state);

// Free plain tables that may be linked: visible, without alert, order, reservation or a
// special kind.
QList<MesaPv> linkCandidates(const QList<MesaPv> &mesas);

// Grid columns for a width: one per 180 points, from 2 to 5.
int gridColumns(double width);

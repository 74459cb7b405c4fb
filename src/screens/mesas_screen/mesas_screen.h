#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "app/state_notifier.h"
#include "app/view_list.h"
#include "models/user.h"
#include "screens/feria_tools/feria_tools.h"
#include "screens/mesas_screen/alert_list_model.h"
#include "screens/mesas_screen/floor_dialogs.h"
#include "screens/mesas_screen/menu_principal.h"
#include "screens/mesas_screen/mesa_grid_model.h"
#include "screens/mesas_screen/mesas_filters.h"
#include "services/draft_service.h"

#include <QCoro/QCoroTask>
#include <QTimer>
#include <memory>

class MySqlService;

// The table floor, home of waiters and administrators: every table as a live card, polled
// every 4 seconds, with new alerts announced; the entry to ordering and to the floor's tools.
//
// The logic owns one MesasState in its state holder; every change publishes a new value, and
// the view's properties and the grid's cards are derived from it.
class MesasScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(User currentUser READ currentUser NOTIFY titleChanged)
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY stateChanged)
    Q_PROPERTY(QString connectionLabel READ connectionLabel NOTIFY stateChanged)
    Q_PROPERTY(QString connectionIcon READ connectionIcon NOTIFY stateChanged)
    Q_PROPERTY(QColor connectionColor READ connectionColor NOTIFY stateChanged)
    Q_PROPERTY(bool stale READ stale NOTIFY stateChanged)
    Q_PROPERTY(QString staleSince READ staleSince NOTIFY stateChanged)
    Q_PROPERTY(QVariantList chips READ chipsForView NOTIFY stateChanged)
    Q_PROPERTY(QStringList ubicaciones READ ubicaciones NOTIFY stateChanged)
    Q_PROPERTY(QString selectedUbicacion READ selectedUbicacion NOTIFY stateChanged)
    Q_PROPERTY(int alertCount READ alertCount NOTIFY stateChanged)
    Q_PROPERTY(bool showFeriaButton READ showFeriaButton NOTIFY stateChanged)
    Q_PROPERTY(int gridKey READ gridKey NOTIFY gridKeyChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(QVariantList menuEntries READ menuEntriesForView CONSTANT)
    Q_PROPERTY(MesaGridModel *mesas READ mesas CONSTANT)

public:
    // Starts the first full load and the 4-second poll.
    MesasScreen(AppShell &shell, User user);

    QString title() const override { return QStringLiteral("Mesas - ") + _currentUser.nomper; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Mesas/MesasView.qml"));
    }
    User currentUser() const { return _currentUser; }

    // Loading and Failed only until a first load succeeds; Empty when the filter leaves no table.
    LoadState::Value loadState() const;
    QString connectionLabel() const;
    QString connectionIcon() const;
    QColor connectionColor() const;
    // Offline with the floor on screen: the cards are the last known state.
    bool stale() const {
        return _state().connectionStatus == ConnectionStatus::disconnected &&
               !_state().allMesas.isEmpty();
    }
    // While stale: when the server last answered ("Datos de las 14:05").
    QString staleSince() const;
    const QList<FilterChip> &chips() const { return _chips; }
    QVariantList chipsForView() const { return viewList(_chips); }
    QStringList ubicaciones() const { return _state().allUbicaciones; }
    QString selectedUbicacion() const { return _state().selectedUbicacion.value_or(QString()); }
    // Alerts of the selected location, the bell's badge.
    int alertCount() const { return _alertCount; }
    // The fair notification button: only under the fair filter and while connected.
    bool showFeriaButton() const;
    // Changes whenever filter, sort or location change: the view then shows a new grid.
    int gridKey() const { return _gridKey; }
    bool refreshing() const { return _refreshing > 0; }
    QVariantList menuEntriesForView() const { return viewList(menuPrincipalEntries()); }
    MesaGridModel *mesas() { return &_mesas; }

    // What the view asks for.
    Q_INVOKABLE void openMesa(int row);
    Q_INVOKABLE void selectFilter(int filter);
    Q_INVOKABLE void toggleSort();
    // An empty text stands for every location.
    Q_INVOKABLE void selectUbicacion(const QString &ubicacion);
    Q_INVOKABLE void refresh() { _refreshMesas(); }
    Q_INVOKABLE void reconnect() { _reconnect(); }
    Q_INVOKABLE void showAlerts();
    Q_INVOKABLE void notifyFeriaClients();
    Q_INVOKABLE void chooseMenuAction(int action);
    Q_INVOKABLE static int columnsFor(qreal width) { return gridColumns(width); }

signals:
    void stateChanged();
    void gridKeyChanged();
    void refreshingChanged();

private:
    friend class MesasScreenProbe; // tests and benchmarks drive the flows directly

    // Floor state and polling
    const MesasState &_state() const { return _stateNotifier.value(); }
    void _publish(MesasState::Changes changes);
    void _onStateChanged();
    QCoro::Task<> _fetchInitialMesas();
    QCoro::Task<> _refreshMesas();
    QCoro::Task<> _reconnect();
    // A reload the user asked for: a failure is said, not only kept in the state.
    QCoro::Task<> _reloadAsked();
    QCoro::Task<> _fetchMesasStatus();
    // Merges one poll's entries into the state; throws when an entry is unusable.
    void _applyMesasStatus(const QList<MesaStatus> &statuses);
    void _showAestheticNotification(const QString &mesapvn, int alertType);
    const QList<MesaPv> &_getFilteredAndSortedMesas();

    // Opening a table
    QCoro::Task<> _navigateToMesa(MesaPv mesa);
    QCoro::Task<std::optional<QString>> _showDeliveryInfoDialog();

    // Menu and dialogs
    QCoro::Task<> _onMenuAction(MenuPrincipalAcciones action);
    QCoro::Task<> _showAlertCenterDialog(QList<AlertMessage> alerts, QList<MesaPv> mesas);
    void _followAlertsInTheCenter();
    QCoro::Task<> _startLinkEmptyTablesFlow();
    QCoro::Task<QString> _showSelectMainLinkTableDialog(QList<TableOption> tables);
    QCoro::Task<QStringList> _showSelectSecondaryLinkTablesDialog(QString mainCode,
                                                                  QList<TableOption> tables);
    QCoro::Task<> _startReleaseLinkedTablesFlow();
    QCoro::Task<QString> _showSelectMainReleaseTableDialog(QList<TableOption> tables);
    QCoro::Task<> _showProfileDialog();
    QCoro::Task<> _logout();
    QCoro::Task<> _openMenuScreen(MenuPrincipalAcciones action);

    User _currentUser;
    StateNotifier<MesasState> _stateNotifier;
    std::shared_ptr<MySqlService> _service;
    DraftService _draftService;
    QTimer _pollTimer;

    // The last filtered and sorted list and what it was made from.
    struct FilterCache {
        QList<MesaPv> allMesas;
        MesaFilterStatus filter = MesaFilterStatus::todas;
        MesaSortOrder sort = MesaSortOrder::nombreAsc;
        std::optional<QString> ubicacion;
        QList<MesaPv> result;
        bool valid = false;
    } _filterCache;

    // Derived from the state for the view, recomputed when the table list changes.
    QList<MesaPv> _countedMesas;
    QHash<QString, QStringList> _linkedTables;
    FilterCounts _counts{};
    QList<FilterChip> _chips;
    int _alertCount = 0;
    // The open alert center and the poll's alerts it last followed.
    QPointer<AlertListModel> _alertCenter;
    QList<AlertMessage> _alertCenterAlerts;
    int _gridKey = 0;
    int _refreshing = 0;
    MesaGridModel _mesas;
    // The fair notification center and the QR release offer the tables the floor holds, and
    // the floor reloads after a pick-up or a release.
    FeriaTools _feriaTools{
        _shell, _service,
        FeriaToolsVariant::mesas([this] { return _state().allMesas; }, [this] { _reconnect(); })};
};

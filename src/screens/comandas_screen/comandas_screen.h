#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "screens/comandas_screen/comanda_card.h"
#include "services/comandas_preferences_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class MySqlService;

// The kitchen display: the tickets of one day, active and finished, optionally narrowed to one
// preparation station, refreshed every 15 seconds and coloured by age against two thresholds.
// From the view of every station a cook advances a whole ticket; from a station's view marks
// its lines done one by one.
//
// Until someone picks a day it shows the current one, so a wall screen left on past midnight
// moves to the new day by itself. Every load is numbered and only the newest one's answer is
// shown: a slow background refresh never replaces what the cook has just asked for.
class ComandasScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the menus")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY boardChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY boardChanged)
    Q_PROPERTY(LoadState::Value activeState READ activeState NOTIFY boardChanged)
    Q_PROPERTY(LoadState::Value finishedState READ finishedState NOTIFY boardChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY boardChanged)
    Q_PROPERTY(int finishedCount READ finishedCount NOTIFY boardChanged)
    Q_PROPERTY(int delayedCount READ delayedCount NOTIFY boardChanged)
    Q_PROPERTY(QStringList ubicaciones READ ubicaciones NOTIFY boardChanged)
    Q_PROPERTY(QString selectedUbicacion READ selectedUbicacion NOTIFY boardChanged)
    Q_PROPERTY(ComandaListModel *activeComandas READ activeComandas CONSTANT)
    Q_PROPERTY(ComandaListModel *finishedComandas READ finishedComandas CONSTANT)

public:
    using Clock = std::function<QDateTime()>;
    // The active and the finished tickets of a day, read together.
    struct ComandaLists {
        QList<Comanda> active;
        QList<Comanda> finished;
    };
    using Reader = std::function<QCoro::Task<ComandaLists>(QDate day, QString station)>;

    // Starts the full load and the 15-second refresh.
    explicit ComandasScreen(AppShell &shell);

    // "Comandas", with the day shown when someone chose another day than today.
    QString title() const override;
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Comandas/ComandasView.qml"));
    }

    bool isLoading() const { return _isLoading; }
    // The last load's failure; empty when there is none.
    QString failureText() const { return _error; }
    // What each page shows: placeholders, the failure, its empty text or its tickets.
    LoadState::Value activeState() const { return _pageState(_activeComandas); }
    LoadState::Value finishedState() const { return _pageState(_finishedComandas); }
    // The active tickets shown under the selected station.
    int activeCount() const { return _active.rowCount(); }
    int finishedCount() const { return _finished.rowCount(); }
    int delayedCount() const { return _delayed; }
    // "Todas" and then every station.
    QStringList ubicaciones() const { return _ubicaciones; }
    QString selectedUbicacion() const { return _station().value_or(todas()); }
    ComandaListModel *activeComandas() { return &_active; }
    ComandaListModel *finishedComandas() { return &_finished; }

    // What the view asks for.
    Q_INVOKABLE void selectUbicacion(const QString &ubicacion);
    Q_INVOKABLE void selectDate() { _selectDate(); }
    Q_INVOKABLE void showSettings() { _showSettingsDialog(); }
    // Pull to refresh: reloads the tickets with placeholders.
    Q_INVOKABLE void refresh() { _fetchComandas(true); }
    // "Reintentar": the full load again.
    Q_INVOKABLE void retry() { _loadInitialData(); }
    Q_INVOKABLE void changeComandaStatus(const QString &nrofave, int newStatus) {
        _updateComandaStatus(nrofave, newStatus);
    }
    Q_INVOKABLE void markItemDone(int itemId, const QString &nrofave);
    Q_INVOKABLE static int pageCount(int tickets);
    Q_INVOKABLE static int clampedPage(int page, int tickets);

    static QString todas() { return QStringLiteral("Todas"); }

signals:
    void boardChanged();

private:
    friend class ComandasScreenProbe; // tests and benchmarks drive the flows and the clock

    QCoro::Task<> _loadInitialData();
    QCoro::Task<> _loadConfiguration();
    QCoro::Task<> _fetchComandas(bool showLoading);
    QCoro::Task<> _updateComandaStatus(QString nrofave, int newStatus);
    QCoro::Task<> _updateItemStatus(int itemId, QString nrofave, int newStatus);
    // Runs a status change of one ticket, whose card is disabled meanwhile, and refreshes.
    QCoro::Task<> _changeTicket(QString nrofave, std::function<QFuture<void>()> change,
                                QString failurePrefix);
    QCoro::Task<> _selectDate();
    QCoro::Task<> _showSettingsDialog();
    void _onRefreshTick();
    int _calculateDelayedOrders() const;
    // The station of the view, none for every station.
    std::optional<QString> _station() const;
    // The day whose tickets are shown: the chosen one, or today.
    QDate _shownDay() const;
    LoadState::Value _pageState(const QList<Comanda> &comandas) const;
    // Derives the cards, the badge and the delay count from the lists, at the clock's time.
    void _publish();

    std::shared_ptr<MySqlService> _service;
    ComandasPreferencesService _preferences;
    Clock _clock = &QDateTime::currentDateTime;
    Reader _readComandas; // from the service; tests hold an answer back to make it late

    bool _isLoading = true;
    QString _error;
    QList<Comanda> _activeComandas;
    QList<Comanda> _finishedComandas;
    std::optional<QDate> _selectedDate; // none: today, whichever day that is
    QStringList _ubicaciones;
    std::optional<QString> _selectedUbicacion;
    AlertThresholds _thresholds;
    QTimer _refreshTimer;
    int _loads = 0;          // the newest load's number: older answers are dropped
    QSet<QString> _changing; // tickets whose change is being written

    ComandaListModel _active;
    ComandaListModel _finished;
    int _delayed = 0;
};

#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "screens/waiting_list_screen/waiting_list_rows.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <QTimer>
#include <functional>
#include <memory>

// The guests waiting for a table, oldest first, with how long each has waited; staff add a
// guest, seat one or cancel one. The list lives in the database and several devices share it,
// so it is re-read every 15 seconds. Every read is numbered and only the newest one's answer is
// shown, and a tick never starts a read while one runs.
class WaitingListScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened from the menus")
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY listChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY listChanged)
    Q_PROPERTY(QVariantList guests READ guestsForView NOTIFY listChanged)
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY addingChanged)

public:
    using Reader = std::function<QCoro::Task<QList<MySqlService::WaitingGuest>>()>;

    // Starts the first read and the 15-second refresh.
    explicit WaitingListScreen(AppShell &shell);

    QString title() const override { return QStringLiteral("Lista de Espera"); }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/WaitingList/WaitingListView.qml"));
    }

    // Placeholders until the first read ends; the error panel while there is no list to keep.
    LoadState::Value loadState() const;
    // The last read's failure; empty when it succeeded.
    QString failureText() const { return _error; }
    QList<WaitingRow> guests() const { return waitingRows(_waitingList, _changing); }
    QVariantList guestsForView() const;
    // An insert is being written: the add dialog's "Añadir" waits for it.
    bool isAdding() const { return _isAdding; }

    Q_INVOKABLE void refresh() { _fetchWaitingList(); }
    // "Reintentar": the placeholders and a new read.
    Q_INVOKABLE void retry();
    // No confirmation: each is one tap, one write.
    Q_INVOKABLE void seat(int idEspera) { _seat(idEspera); }
    Q_INVOKABLE void cancel(int idEspera) { _cancel(idEspera); }
    Q_INVOKABLE void addGuest() { _showAddCustomerDialog(); }

signals:
    void listChanged();
    void addingChanged();

private:
    friend class WaitingListScreenProbe; // tests drive the flows and hold reads back

    QCoro::Task<> _fetchWaitingList();
    void _onRefreshTick();
    QCoro::Task<> _seat(int idEspera);
    QCoro::Task<> _cancel(int idEspera);
    // Writes a guest's leaving the list, whose buttons are disabled meanwhile, and re-reads.
    QCoro::Task<> _changeGuest(int idEspera, std::function<QFuture<void>()> change,
                               QString failurePrefix);
    QCoro::Task<> _showAddCustomerDialog();
    void _setAdding(bool adding);

    std::shared_ptr<MySqlService> _service;
    Reader _readWaitingList; // from the service; tests hold an answer back to make it late

    QList<MySqlService::WaitingGuest> _waitingList;
    bool _isLoading = true;
    QString _error;
    QTimer _refreshTimer;
    int _loads = 0;      // the newest read's number: older answers are dropped
    int _reading = 0;    // reads still running, answered or not
    QSet<int> _changing; // guests whose seating or cancelling is being written
    bool _isAdding = false;
};

#pragma once

#include "models/mesa_pv.h"
#include "screens/feria_tools/feria_tools_dialogs.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class AppShell;
class DialogRequest;
class MySqlService;

// Where the fair tools run: what the kiosk and the table floor do differently.
struct FeriaToolsVariant {
    // The failure of notifying a customer whose table has no usable phone.
    QString emptyPhone;
    // Before a relay failure's text.
    QString sendFailurePrefix;
    // Above the tables of the QR release.
    QString qrPrompt;
    // The tables the screen already holds, offered by the QR release; when absent they are
    // fetched behind a progress dialog.
    std::function<QList<MesaPv>()> heldTables;
    // Runs after a pick-up and after a QR release; when absent nothing more happens.
    std::function<void()> tablesChanged;

    static FeriaToolsVariant kiosko();
    static FeriaToolsVariant mesas(std::function<QList<MesaPv>()> heldTables,
                                   std::function<void()> tablesChanged);
};

// The pick-up side of fair sales and the upkeep of tables, for the screen that holds it: the
// notification center (notify a waiting customer, mark an order as picked up), the occupied
// fair tables (free one by force) and the QR release of a visible table.
//
// A member of its screen: it goes with it, closing the dialogs it opened, and its flows then
// show no notice.
class FeriaTools : public QObject {
    Q_OBJECT

public:
    FeriaTools(AppShell &shell, std::shared_ptr<MySqlService> service, FeriaToolsVariant variant);
    ~FeriaTools() override;

    QCoro::Task<> showFeriaNotificationCenter();
    QCoro::Task<> showOccupiedTablesDialog();
    QCoro::Task<> startLiberarQrFlow();

private:
    QCoro::Task<> _handleNotify(QPointer<FeriaTableModel> rows, ClienteFeria cliente);
    QCoro::Task<> _handleDeliver(QPointer<FeriaTableModel> rows, ClienteFeria cliente);
    QCoro::Task<> _reload(QPointer<FeriaTableModel> rows);
    QCoro::Task<> _releaseTable(QPointer<FeriaTableModel> rows, QString mesapvn);
    QCoro::Task<std::optional<QList<MesaPv>>> _fetchMesas();

    // Loads behind a progress dialog; empty when it failed (said in a red notice after
    // `failurePrefix`) or when the screen has gone.
    template<typename T>
    QCoro::Task<std::optional<T>> _loading(QFuture<T> operation, QString failurePrefix);
    // Opens a dialog that stays across answers; `onAction` gets each one until it is dismissed.
    template<typename Request>
    void _openList(Request request, std::function<void(const FeriaTableAction &)> onAction);
    // Asks one question; true only when confirmed while the screen is still open.
    QCoro::Task<bool> _confirmed(QString title, QString message, QString confirmText,
                                 QColor confirmColor);
    // Closed when the tools go.
    void _track(DialogRequest *dialog);
    void _failure(const QString &prefix, const std::exception &error);

    AppShell &_shell;
    std::shared_ptr<MySqlService> _service;
    FeriaToolsVariant _variant;
    QList<QPointer<DialogRequest>> _dialogs;
};

#pragma once

#include "app/load_state.h"
#include "app/notice_center.h"
#include "app/screen.h"
#include "app/view_list.h"
#include "models/order.h"
#include "models/user.h"
#include "screens/order_screen/order_lines.h"
#include "screens/order_screen/table_order.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class MySqlService;

// What the order screen is opened with: the table and who works on it.
struct OrderArguments {
    QString mesapvn;
    User user;
    bool isMesaAbierta = false; // an open table: units may be added to its lines
    bool isFantasma = false;    // a separate account of another table
};

// The pending order of an occupied table as the database holds it: its lines, its observation
// and its total. From here the waiter adds products and units, edits the observation, sees how
// long ago a line was ordered, moves the order to a free table; an administrator also requests
// the pre-bill and splits the bill.
//
// While a change runs the back action is held, and the view keeps the buttons that change the
// order disabled: one tap, one write.
class OrderScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the floor")
    Q_PROPERTY(bool hasTable READ hasTable CONSTANT)
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY orderChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY orderChanged)
    Q_PROPERTY(QString observation READ observation NOTIFY orderChanged)
    Q_PROPERTY(QVariantList lines READ linesForView NOTIFY orderChanged)
    Q_PROPERTY(QString total READ totalText NOTIFY orderChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool canAddUnits READ canAddUnits CONSTANT)
    Q_PROPERTY(bool canMove READ canMove CONSTANT)
    Q_PROPERTY(QString moveTooltip READ moveTooltip CONSTANT)
    Q_PROPERTY(bool administrator READ administrator CONSTANT)
    Q_PROPERTY(bool working READ working NOTIFY canGoBackChanged)

public:
    // Starts loading the order of the table, when there is one.
    OrderScreen(AppShell &shell, OrderArguments arguments);

    QString title() const override;
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Order/OrderView.qml"));
    }

    bool hasTable() const { return !_mesapvn.isEmpty(); }
    LoadState::Value loadState() const { return _tableOrder.loadState(); }
    QString failureText() const { return _tableOrder.failureText(); }
    // The observation last loaded; empty when there is none.
    QString observation() const;
    QVariantList linesForView() const { return _tableOrder.linesForView(); }
    QString totalText() const { return _tableOrder.totalText(); }
    bool refreshing() const { return _tableOrder.refreshing(); }
    bool canAddUnits() const { return _isMesaAbierta; }
    bool canMove() const { return !_isMesaAbierta && !_isFantasma; }
    QString moveTooltip() const;
    // Pre-bill and split are for staff type "1".
    bool administrator() const { return _user.tipper == QStringLiteral("1"); }
    bool working() const { return !canGoBack(); }

    // What the view asks for; lines by their place in the order.
    Q_INVOKABLE void refresh() { _tableOrder.load(); }
    Q_INVOKABLE void showLineTime(int line);
    Q_INVOKABLE void addUnits(int line);
    Q_INVOKABLE void editObservation();
    Q_INVOKABLE void addProducts();
    Q_INVOKABLE void requestPreBill();
    Q_INVOKABLE void splitBill();
    Q_INVOKABLE void moveOrder();

signals:
    void orderChanged();
    void refreshingChanged();

private:
    friend class OrderScreenProbe; // tests drive the flows directly

    QCoro::Task<> _showLineTime(DataFaveItem line);
    QCoro::Task<> _addUnits(DataFaveItem line);
    QCoro::Task<> _editObservation();
    QCoro::Task<> _openCatalogue();
    QCoro::Task<> _requestPreBill();
    QCoro::Task<> _openSplit();
    QCoro::Task<> _changeTable();
    // Runs a change of the order and reloads it when it succeeds, with `success` said in
    // between. False when it failed or the screen went away.
    QCoro::Task<bool> _change(QFuture<void> operation, QString failurePrefix, Notice success);
    // The line at `index` of the order on screen.
    std::optional<DataFaveItem> _line(int index) const;

    QString _mesapvn;
    User _user;
    bool _isMesaAbierta;
    bool _isFantasma;
    std::shared_ptr<MySqlService> _service;
    TableOrder _tableOrder;
};

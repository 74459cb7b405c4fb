#pragma once

#include "app/load_state.h"
#include "models/order.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantList>
#include <memory>
#include <optional>

class AppShell;
class MySqlService;

// The open order of one table as the order screens show it. Each read is numbered and only the
// newest one's answer is applied. A failed first read is the page's failure; a failed later read
// is a red notice over the order still shown, which is what the database held when last read.
class TableOrder : public QObject {
    Q_OBJECT

public:
    // Without a table code there is nothing to read: an order that is not there.
    TableOrder(AppShell &shell, std::shared_ptr<MySqlService> service, QString mesapvn,
               QObject *parent);

    const QString &mesapvn() const { return _mesapvn; }
    const std::optional<Order> &order() const { return _order; }
    // Loading and Failed until a first read succeeds; Empty without an order or lines.
    LoadState::Value loadState() const;
    // Why the first read failed.
    const QString &failureText() const { return _failureText; }
    QVariantList linesForView() const;
    QString totalText() const;
    bool refreshing() const { return _refreshing > 0; }

    // Reads the order again.
    QCoro::Task<> load();
    // Shows `order`, read by the caller; any read still running is older and is dropped.
    void apply(std::optional<Order> order);

signals:
    void changed();
    void refreshingChanged();

private:
    AppShell &_shell;
    std::shared_ptr<MySqlService> _service;
    QString _mesapvn;
    std::optional<Order> _order;
    bool _loaded = false;
    QString _failureText;
    int _loads = 0; // the newest read's number: older answers are dropped
    int _refreshing = 0;
};

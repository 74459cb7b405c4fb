#pragma once

#include "app/load_state.h"
#include "app/screen.h"
#include "models/account.h"
#include "models/order.h"
#include "models/user.h"
#include "screens/split_screen/split_accounts.h"

#include <QCoro/QCoroTask>
#include <memory>

class MySqlService;

// Divides the pending order of one table into separate accounts: the table's own order is the
// main account, each separate account a ghost table of the table with an order of its own. The
// waiter creates and deletes accounts and moves units of lines between them; finishing marks
// all of them for billing and gives back true.
//
// While a change runs the back action is held: the view covers the screen with the busy layer
// and nothing else can be touched.
class SplitScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the order screen")
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY accountsChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY accountsChanged)
    Q_PROPERTY(AccountCard mainAccount READ mainAccount NOTIFY accountsChanged)
    Q_PROPERTY(QVariantList separateAccounts READ separateAccountsForView NOTIFY accountsChanged)
    Q_PROPERTY(QVariantList accounts READ accountsForView NOTIFY accountsChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY canGoBackChanged)

public:
    // `order` is the table's order as the order screen loaded it: its customer code is the table.
    SplitScreen(AppShell &shell, Order order, User user);

    QString title() const override { return QStringLiteral("Dividir Orden - Mesa ") + _mesapvn; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Split/SplitView.qml"));
    }

    // Loading and Failed until a first load succeeds; Empty when the table has no account.
    LoadState::Value loadState() const;
    // Why the first load failed.
    QString failureText() const { return _failureText; }
    AccountCard mainAccount() const;
    QVariantList separateAccountsForView() const;
    // Every account in the order loaded, as the tabs show them.
    QVariantList accountsForView() const;
    bool busy() const { return !canGoBack(); }

    // What the view asks for; accounts by their `index`, lines by their place in the account.
    Q_INVOKABLE void addAccount() { _addAccount(); }
    Q_INVOKABLE void moveLine(int account, int line) { _moveLine(account, line); }
    Q_INVOKABLE void deleteAccount(int account) { _deleteAccount(account); }
    Q_INVOKABLE void finish() { _finish(); }
    Q_INVOKABLE void reload() { _loadAccounts(); }
    Q_INVOKABLE static bool twoPanes(qreal width) { return splitUsesTwoPanes(width); }
    Q_INVOKABLE static int columnsFor(qreal width) { return splitGridColumns(width); }

signals:
    void accountsChanged();

private:
    friend class SplitScreenProbe; // tests drive the flows directly

    QCoro::Task<> _loadAccounts();
    QCoro::Task<> _addAccount();
    QCoro::Task<> _moveLine(int accountIndex, int lineIndex);
    QCoro::Task<> _deleteAccount(int accountIndex);
    QCoro::Task<> _finish();
    // The account the units of a line of `source` go to; empty when there is none or the
    // waiter chose none.
    QCoro::Task<QString> _destinationFor(int source);
    // Runs a change of the accounts and, when it succeeds, reloads them. False when it failed
    // or the screen went away.
    QCoro::Task<bool> _change(QFuture<void> operation, QString failurePrefix);

    QString _mesapvn;
    User _user;
    std::shared_ptr<MySqlService> _service;
    QList<Account> _accounts;
    int _mainIndex = -1;
    bool _loaded = false;
    QString _failureText;
    int _loads = 0; // the newest load's number: older answers are dropped
};

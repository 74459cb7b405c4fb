#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/placeholder_screen.h"
#include "screens/order_screen_probe.h"
#include "screens/scripted_dialogs.h"
#include "support/order_fixture.h"
#include "support/service_fixture.h"

#include <QCoro/QCoroTask>

// The small restaurant of the order tests (tables M1 to M8, the linked table L1 under M3, one
// article per tax type: A1 Pizza 10, A2 Refresco 2.50, both with 16 %), the application shell
// and, once opened, the order screen or the split screen of a table over a stand-in floor.
// Hold it in a std::optional, emplaced in init() and reset in cleanup().
struct OrderScreenFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<OrderScreen> order;
    QPointer<SplitScreen> split;

    static User administrator() { return {"001", "Ana", "V1", "1", "Salón", "0414"}; }
    static User waiter() { return {"002", "Carlos", "V2", "2", "Terraza", "0424"}; }

    OrderScreenFixture() {
        orderfixture::seed(base.db.admin());
        // A service that has read the tax rates just seeded.
        base.service = MySqlService::create();
        await(base.service->initialized());
        base.console.clear();
    }

    MySqlService &service() { return *base.service; }
    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }
    QList<QStringList> rows(const QString &sql) { return base.db.admin().rows(sql); }

    // Sends an order of `items` for `mesapvn`, as the catalogue does.
    void sendOrder(const QString &mesapvn, const QList<PreOrderItem> &items) {
        await(base.service->createPreOrder(orderfixture::header(mesapvn), items));
    }
    // The row of the open line of `mesapvn` with that article and note.
    int lineOf(const QString &mesapvn, const QString &codart, const QString &desser = {}) {
        return scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE CODCLI = '%1' AND "
                                     "NROFAVE = 'FACTESPERA' AND CODART = '%2' AND DESSER = '%3'")
                          .arg(mesapvn, codart, desser))
            .toInt();
    }
    // "article×units note" of every open line of `mesapvn`, in row order.
    QStringList linesOf(const QString &mesapvn) {
        QStringList lines;
        for (const QStringList &row :
             rows(QStringLiteral("SELECT CODART, CANVEN, DESSER FROM detafavea WHERE CODCLI = '%1' "
                                 "AND NROFAVE = 'FACTESPERA' ORDER BY IDFAVE")
                      .arg(mesapvn)))
            lines << QStringLiteral("%1×%2%3").arg(row[0], row[1],
                                                   row[2].isEmpty() ? QString() : " " + row[2]);
        return lines;
    }

    // Opens the order screen over a stand-in floor and waits for its first load.
    OrderScreen &openOrder(OrderArguments arguments) {
        shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Mesas")));
        order = new OrderScreen(shell, std::move(arguments));
        shell.navigator()->push(order);
        if (!QTest::qWaitFor([this] { return OrderScreenProbe::loaded(*order); }))
            QTest::qFail("The order did not load", __FILE__, __LINE__);
        return *order;
    }
    OrderScreen &openOrder(const QString &mesapvn, const User &user = administrator()) {
        return openOrder({.mesapvn = mesapvn, .user = user});
    }

    // Opens the split screen of `mesapvn` over a stand-in order screen and waits for its load.
    SplitScreen &openSplit(const QString &mesapvn, const User &user = administrator()) {
        shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Orden")));
        Order table;
        table.mesapvn = mesapvn;
        split = new SplitScreen(shell, table, user);
        shell.navigator()->push(split);
        if (!QTest::qWaitFor([this] { return SplitScreenProbe::loaded(*split); }))
            QTest::qFail("The accounts did not load", __FILE__, __LINE__);
        return *split;
    }

    QStringList takeNotices() { return ::takeNotices(*shell.notices()); }
};

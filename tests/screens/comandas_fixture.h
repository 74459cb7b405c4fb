#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "core/preference_store.h"
#include "screens/comandas_screen_probe.h"
#include "screens/scripted_dialogs.h"
#include "support/order_fixture.h"
#include "support/service_fixture.h"

#include <QPointer>
#include <QTest>

// The kitchen of the order tests (articles of the stations "Cocina" and "Barra", tables M1 to
// M8), no stored thresholds, the application shell and the kitchen display on a clock the test
// sets. Hold it in a std::optional, emplaced in init() and reset in cleanup().
struct ComandasFixture {
    static inline const QDate day{2025, 3, 7};

    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<ComandasScreen> screen;
    QDateTime now{day, QTime(13, 0)};

    ComandasFixture() {
        orderfixture::seed(base.db.admin());
        for (const char *key : {"first_alert_minutes_key", "second_alert_minutes_key"})
            PreferenceStore::instance().remove(QString::fromLatin1(key));
    }

    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }
    void exec(const QString &sql) { base.db.admin().exec(sql); }

    // Sends a kitchen ticket for `mesapvn` at `hora` of the fixture's day (or `fecha`) and
    // returns its tracking number.
    QString sendTicket(const QString &mesapvn, const QString &hora,
                       const QList<PreOrderItem> &items, QDate fecha = day) {
        return await(base.service->createPreOrder(
                         orderfixture::header(mesapvn, fecha.toString(Qt::ISODate), hora), items))
            .seguimiento;
    }
    // A line of a ticket by its article.
    int lineOf(const QString &nrofave, const QString &codart) {
        return scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE NROFAVE = '%1' AND "
                                     "CODART = '%2'")
                          .arg(nrofave, codart))
            .toInt();
    }
    // "ticket|line,line…" states of a ticket.
    QString states(const QString &nrofave) {
        return scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT STATUSWD FROM maesfavea WHERE "
                                     "NROFAVE = '%1'), (SELECT GROUP_CONCAT(STATUSWD ORDER BY "
                                     "IDFAVE) FROM detafavea WHERE NROFAVE = '%1'))")
                          .arg(nrofave));
    }

    // Opens the kitchen display on the fixture's clock and waits for its first load.
    ComandasScreen &open() {
        screen = new ComandasScreen(shell);
        ComandasScreenProbe::setClock(*screen, [this] { return now; });
        shell.navigator()->replaceAll(screen);
        if (!QTest::qWaitFor([this] { return ComandasScreenProbe::loaded(*screen); }))
            QTest::qFail("The tickets did not load", __FILE__, __LINE__);
        return *screen;
    }
    // Runs a flow of the screen to its end.
    void run(QCoro::Task<> flow) { QCoro::waitFor(std::move(flow)); }
    // The tracking numbers of the cards of a page, in order.
    static QStringList cards(const ComandaListModel &model) {
        QStringList numbers;
        for (const ComandaCardData &card : model.cards())
            numbers << card.nrofave;
        return numbers;
    }
};

#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "core/preference_store.h"
#include "screens/scripted_dialogs.h"
#include "screens/waiting_list_screen/waiting_list_dialogs.h"
#include "screens/waiting_list_screen/waiting_list_screen.h"
#include "support/service_fixture.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QTest>

// Reaches the waiting list's flows and its reads, so a test can run one flow to its end or
// hold a read's answer back.
class WaitingListScreenProbe {
public:
    static bool loaded(const WaitingListScreen &screen) { return !screen._isLoading; }
    static WaitingListScreen::Reader &reader(WaitingListScreen &screen) {
        return screen._readWaitingList;
    }
    static QCoro::Task<> fetch(WaitingListScreen &screen) { return screen._fetchWaitingList(); }
    static void refreshTick(WaitingListScreen &screen) { screen._onRefreshTick(); }
    static QCoro::Task<> seat(WaitingListScreen &screen, int id) { return screen._seat(id); }
    static QCoro::Task<> cancel(WaitingListScreen &screen, int id) { return screen._cancel(id); }
    static QCoro::Task<> addGuest(WaitingListScreen &screen) {
        return screen._showAddCustomerDialog();
    }
};

// A fresh database, the application shell and the waiting list over it. Hold it in a
// std::optional, emplaced in init() and reset in cleanup().
struct WaitingListFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<WaitingListScreen> screen;

    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QList<QStringList> rows(const QString &sql) { return base.db.admin().rows(sql); }
    // Puts a guest on the list who arrived `seconds` ago by the server's clock; their id.
    int arrive(const QString &nombre, int personas, int seconds,
               const QString &estado = QStringLiteral("en_espera")) {
        exec(QStringLiteral("INSERT INTO lista_espera (nombre_cliente, cantidad_personas, "
                            "hora_llegada, estado) VALUES ('%1', %2, NOW() - INTERVAL %3 SECOND, "
                            "'%4')")
                 .arg(nombre)
                 .arg(personas)
                 .arg(seconds)
                 .arg(estado));
        return base.db.admin().scalar(QStringLiteral("SELECT LAST_INSERT_ID()")).toInt();
    }
    // Every connection of the device fails from now on, as when the server goes down...
    void breakConnection() {
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        TestDatabase::emptyPools();
    }
    // ...and works again.
    void mendConnection() {
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), TestDatabase::port());
        TestDatabase::emptyPools();
    }

    // Opens the waiting list and waits for its first read.
    WaitingListScreen &open() {
        screen = new WaitingListScreen(shell);
        shell.navigator()->replaceAll(screen);
        if (!QTest::qWaitFor([this] { return WaitingListScreenProbe::loaded(*screen); }))
            QTest::qFail("The waiting list did not load", __FILE__, __LINE__);
        return *screen;
    }
    void run(QCoro::Task<> flow) { QCoro::waitFor(std::move(flow)); }
    // "position nombre | detail" of every card.
    QStringList cards() const {
        QStringList texts;
        for (const WaitingRow &row : screen->guests())
            texts << QStringLiteral("%1 %2 | %3").arg(row.position).arg(row.nombre, row.detail);
        return texts;
    }
};

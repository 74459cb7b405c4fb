#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "core/preference_store.h"
#include "screens/mesas_screen_probe.h"
#include "screens/scripted_dialogs.h"
#include "support/service_fixture.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>

// A fresh restaurant database, the application shell and, once opened, the table floor of a
// user on it. The floor does not poll by itself: tests run each poll and wait for it.
// Hold it in a std::optional, emplaced in init() and reset in cleanup().
struct FloorFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<MesasScreen> floor;

    static User administrator() { return {"001", "Ana", "V1", "1", "Salón", "0414"}; }
    static User waiter() { return {"002", "Carlos", "V2", "2", "Terraza", "0424"}; }

    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }
    // A table whose label and code are `code`, with extra columns set.
    void addTable(const QString &code, const QString &columns = {}, const QString &values = {}) {
        exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn%1) VALUES ('%2', '%2'%3)")
                 .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, code,
                      values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }
    void addOpenAccount(const QString &code) {
        exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('%1', "
                            "'FACTESPERA', 99)")
                 .arg(code));
    }
    void addReservation(const QString &code, const QString &guest) {
        exec(QStringLiteral("INSERT INTO reserva (mesapvn_fk, nombre_cliente, cantidad_personas, "
                            "fecha_reserva, hora_reserva, estado) VALUES ('%1', '%2', 4, "
                            "'2025-03-07', '19:05:00', 'activa')")
                 .arg(code, guest));
    }

    // Opens the floor as the home screen and waits for its first full load.
    MesasScreen &open(const User &user = administrator()) {
        floor = new MesasScreen(shell, user);
        // Every change the grid's model makes in the test is checked against the model rules.
        new QAbstractItemModelTester(floor->mesas(),
                                     QAbstractItemModelTester::FailureReportingMode::QtTest, floor);
        MesasScreenProbe::stopPolling(*floor);
        shell.navigator()->replaceAll(floor);
        waitLoaded();
        return *floor;
    }
    bool waitLoaded() {
        return QTest::qWaitFor([this] { return !state().isLoading; });
    }
    const MesasState &state() const { return MesasScreenProbe::state(*floor); }
    void poll() { QCoro::waitFor(MesasScreenProbe::fetchMesasStatus(*floor)); }
    void reload() { QCoro::waitFor(MesasScreenProbe::reconnect(*floor)); }
    // The codes the grid shows, in order.
    QStringList shownCodes() const {
        QStringList codes;
        for (const MesaCardData &card : floor->mesas()->cards())
            codes << card.mesapvn;
        return codes;
    }
    std::optional<MesaPv> mesa(const QString &code) const {
        for (const MesaPv &mesa : state().allMesas)
            if (mesa.mesapvn == code)
                return mesa;
        return std::nullopt;
    }
    QStringList takeNotices() { return ::takeNotices(*shell.notices()); }
};

// The table floor on screen with 300 tables, a third of them occupied (so their dots pulse),
// rendered by the software renderer offscreen: the cost of applying one status poll to the
// floor's state and grid, and the process's CPU use over 30 idle seconds with the real
// 4-second poll running against the private test server.

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/main_window.h"
#include "app/restaurant_app.h"
#include "bench_support.h"
#include "core/diagnostics.h"
#include "process_usage.h"
#include "screens/mesas_screen_probe.h"
#include "services/mysql_service.h"
#include "support/test_database.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <cstdio>

namespace {
constexpr int idleSeconds = 30;

void fillRestaurant(AdminConnection &admin) {
    admin.exec(QStringLiteral(
        "INSERT INTO mesaspv (mesapv, permesapv, mesapvn, alerta, ubicamesa) SELECT LPAD(seq, 3, "
        "'0'), CONCAT('Mesonero ', seq MOD 7), CONCAT('M', seq), IF(seq MOD 25 = 0, 2, 1), "
        "ELT(1 + seq MOD 3, 'Salón', 'Terraza', 'Barra') FROM seq_1_to_300"));
    admin.exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) SELECT "
                              "CONCAT('M', seq), 'FACTESPERA', 99 FROM seq_1_to_300 WHERE seq "
                              "MOD 3 = 0"));
}

// The same poll with the occupancy of every sixth table flipped, so that each application
// changes tables, cards and counts.
QList<MesaStatus> flipped(QList<MesaStatus> statuses) {
    for (qsizetype i = 0; i < statuses.size(); i += 6)
        statuses[i].ocupado = qint64(statuses[i].ocupado.toLongLong() > 0 ? 0 : 1);
    return statuses;
}
} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    std::atomic<int> polls = 0;
    diagnostics::setSink([&polls](const QString &line) {
        if (line.startsWith(QLatin1String("DEBUG: Iniciando limpieza")))
            ++polls;
    });

    TestDatabase db;
    fillRestaurant(db.admin());
    AppShell shell{homeRouting()};
    RestaurantApp restaurant(shell, std::nullopt);
    QQmlApplicationEngine engine;
    auto *window = loadMainWindow(engine, shell, restaurant);
    if (!window)
        return 1;
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });

    auto *floor = new MesasScreen(shell, {"001", "Ana", "V1", "1", "Salón", ""});
    shell.navigator()->replaceAll(floor);
    if (!QTest::qWaitFor([floor] { return !MesasScreenProbe::state(*floor).isLoading; }))
        return 1;
    QTest::qWait(500); // the first frames

    // Applying one poll: the merge, the notices, the derived counts and the grid's cards.
    const QList<MesaStatus> statuses = await(MySqlService::create()->getMesasStatus());
    const QList<MesaStatus> changed = flipped(statuses);
    int round = 0;
    const bench::Figure applyMicros = bench::microsecondsPerCall(
        {[&] { MesasScreenProbe::applyMesasStatus(*floor, ++round % 2 ? changed : statuses); }}, 20,
        15, 10)[0];
    shell.notices()->hideCurrent();

    // Idle: the poll timer, the pulsing dots and the renderer, nothing else.
    QTest::qWait(1000);
    const int pollsBefore = polls;
    const int framesBefore = frames;
    const double cpuBefore = bench::cpuSeconds();
    QTest::qWait(idleSeconds * 1000);
    const double cpu = bench::cpuSeconds() - cpuBefore;

    int active = 0;
    for (const MesaPv &mesa : MesasScreenProbe::state(*floor).allMesas)
        active += mesa.isOcupada;
    std::printf("bench_floor_screen: %lld tables, %d active, window %dx%d, software renderer\n",
                qlonglong(MesasScreenProbe::state(*floor).allMesas.size()), active, window->width(),
                window->height());
    bench::print("bench_floor_screen: one poll applied to the state ", applyMicros, "us",
                 " (aim: under 5000)", 0);
    std::printf("bench_floor_screen: idle CPU over %d s              %8.1f %% of one core "
                "(aim: under 5)\n",
                idleSeconds, 100.0 * cpu / idleSeconds);
    std::printf("bench_floor_screen: polls run meanwhile            %8d\n", polls - pollsBefore);
    std::printf("bench_floor_screen: frames rendered meanwhile      %8d\n", frames - framesBefore);
    return 0;
}

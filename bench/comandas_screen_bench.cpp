// The kitchen display on screen with 200 active tickets of 1 to 8 lines, rendered by the
// software renderer offscreen: the cost of applying one refresh to the cards, a whole refresh
// with its read, the process's CPU use over 60 idle seconds with the real 15-second refresh
// running against the private test server, and its memory over eight hours of refreshes on a
// simulated clock.

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/main_window.h"
#include "app/restaurant_app.h"
#include "bench_support.h"
#include "core/diagnostics.h"
#include "process_usage.h"
#include "screens/comandas_screen_probe.h"
#include "support/test_database.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>

namespace {
constexpr int tickets = 200;
constexpr int idleSeconds = 60;
constexpr int hoursSimulated = 8;
constexpr int refreshSeconds = 15;

// Thirty articles over three stations; 200 tickets from 07:00 on, each with 1 to 8 lines, some
// started, some lines done, every third line with a note.
void fillKitchen(AdminConnection &admin, const QDate &day) {
    admin.exec(QStringLiteral(
        "INSERT INTO articulos (codart, desart, ubicacion) SELECT CONCAT('A', seq), "
        "CONCAT('Artículo de prueba ', seq), ELT(1 + seq MOD 3, 'Cocina', 'Barra', 'Parrilla') "
        "FROM seq_1_to_30"));
    admin.exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, FECHA, HORA, "
                              "STATUSWD) SELECT CONCAT('M', seq MOD 40 + 1), CONCAT('CMB', "
                              "LPAD(seq, 4, '0')), 17, '%1', SEC_TO_TIME(7 * 3600 + seq * 15), "
                              "1 + seq MOD 2 FROM seq_1_to_%2")
                   .arg(day.toString(Qt::ISODate))
                   .arg(tickets));
    admin.exec(
        QStringLiteral(
            "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, DESSER, STATUSWD) SELECT "
            "CONCAT('M', t.seq MOD 40 + 1), CONCAT('CMB', LPAD(t.seq, 4, '0')), CONCAT('A', (t.seq "
            "* "
            "7 + l.seq) MOD 30 + 1), 1 + l.seq MOD 3, IF(l.seq MOD 3 = 0, 'Sin cebolla, bien "
            "cocido', ''), IF(l.seq MOD 4 = 0, 3, 1) FROM seq_1_to_%1 t JOIN seq_1_to_8 l ON l.seq "
            "<= t.seq MOD 8 + 1")
            .arg(tickets));
}

// The same tickets with the first ten started or back to new, so each application changes
// cards.
ComandasScreen::ComandaLists flipped(ComandasScreen::ComandaLists lists) {
    for (qsizetype i = 0; i < 10 && i < lists.active.size(); ++i)
        lists.active[i].comandaStatus = 3 - lists.active[i].comandaStatus;
    return lists;
}

int failed(const char *stage) {
    std::fprintf(stderr, "bench_comandas_screen: gave up waiting for %s\n", stage);
    return 1;
}
} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    diagnostics::setSink([](const QString &) {});

    const QDate day = QDate::currentDate();
    QDateTime now(day, QTime(8, 0));
    TestDatabase db;
    fillKitchen(db.admin(), day);
    AppShell shell{homeRouting()};
    RestaurantApp restaurant(shell, std::nullopt);
    QQmlApplicationEngine engine;
    auto *window = loadMainWindow(engine, shell, restaurant);
    if (!window)
        return 1;
    window->resize(1280, 800);
    int frames = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, [&frames] { ++frames; });

    auto *screen = new ComandasScreen(shell);
    ComandasScreenProbe::setClock(*screen, [&now] { return now; });
    shell.navigator()->replaceAll(screen);
    if (!QTest::qWaitFor([screen] { return ComandasScreenProbe::loaded(*screen); }, 20000))
        return failed("the first load");
    if (screen->activeCount() != tickets)
        return failed("the tickets");
    QTest::qWait(500); // the first frames

    // Applying one refresh: the cards of both pages, the counts, the views' rows.
    const ComandasScreen::ComandaLists read{ComandasScreenProbe::active(*screen), {}};
    const ComandasScreen::ComandaLists changed = flipped(read);
    int round = 0;
    const bench::Figure applyMicros = bench::microsecondsPerCall(
        {[&] {
            now = now.addSecs(refreshSeconds);
            ComandasScreenProbe::apply(*screen, ++round % 2 ? changed : read);
        }},
        10, 15, 10)[0];
    // A whole refresh: both reads and their application.
    const bench::Figure refreshMicros = bench::microsecondsPerCall(
        {[&] { QCoro::waitFor(ComandasScreenProbe::fetch(*screen, false)); }}, 3, 9, 3)[0];

    // Idle: the 15-second refresh and the renderer, nothing else.
    now = QDateTime(day, QTime(8, 0));
    QCoro::waitFor(ComandasScreenProbe::fetch(*screen, false));
    QTest::qWait(1000);
    const int framesBefore = frames;
    const double cpuBefore = bench::cpuSeconds();
    QTest::qWait(idleSeconds * 1000);
    const double cpu = bench::cpuSeconds() - cpuBefore;
    const int idleFrames = frames - framesBefore;

    // Eight hours of refreshes, each read from the server, applied and drawn.
    const int refreshes = hoursSimulated * 3600 / refreshSeconds;
    QList<qint64> residentByHour; // after each hour
    for (int i = 1; i <= refreshes; ++i) {
        now = now.addSecs(refreshSeconds);
        QCoro::waitFor(ComandasScreenProbe::fetch(*screen, false));
        QCoreApplication::processEvents();
        if (i % (3600 / refreshSeconds) == 0)
            residentByHour.append(bench::residentBytes());
    }

    std::printf("bench_comandas_screen: %d active tickets, window %dx%d, software renderer\n",
                screen->activeCount(), window->width(), window->height());
    bench::print("bench_comandas_screen: one refresh applied           ", applyMicros, "us", "", 0);
    bench::print("bench_comandas_screen: one refresh read and applied  ", refreshMicros, "us", "",
                 0);
    std::printf("bench_comandas_screen: idle CPU over %d s              %8.1f %% of one core "
                "(aim: under 5)\n",
                idleSeconds, 100.0 * cpu / idleSeconds);
    std::printf("bench_comandas_screen: frames rendered meanwhile       %8d\n", idleFrames);
    // The first hour grows the caches and pools to their size; after it memory must stay flat.
    QString hours;
    for (qint64 resident : residentByHour)
        hours += QStringLiteral(" %1").arg(resident / 1e6, 0, 'f', 1);
    std::printf("bench_comandas_screen: memory at each hour of %d refreshes (MB):%s (aim: flat "
                "after the first)\n",
                refreshes, qPrintable(hours));
    return 0;
}

// Cost of sending an order of 5 lines with createPreOrder: round trips and statements per
// order from the server's own counters, its median latency next to a replay of the very
// statements it sent on a bare connection in one transaction, and the throughput of 5 devices
// sending at once for 30 seconds, with every tracking number accounted for.

#include "core/diagnostics.h"
#include "db/mysql_connection.h"
#include "figure.h"
#include "services/mysql_service.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int tables = 50'000;
constexpr int warmUpOrders = 20;
constexpr int countedOrders = 100;
constexpr int rounds = 10;
constexpr int perRound = 20;
constexpr int devices = 5;
constexpr auto throughputTime = std::chrono::seconds(30);

const QList<PreOrderItem> fiveLines = {
    orderfixture::item(QStringLiteral("A1"), 2, QStringLiteral("Sin queso"), 2),
    orderfixture::item(QStringLiteral("A2"), 3), orderfixture::item(QStringLiteral("A3"), 1),
    orderfixture::item(QStringLiteral("A4"), 1), orderfixture::item(QStringLiteral("A5"), 1)};

// Tables T1 to T<tables> are free; each order below takes the next one, so an order is the
// first of its table (as when a waiter opens a table) until the tables run out.
std::atomic<int> nextTable = 0;

PreOrderHeader nextOrder() {
    PreOrderHeader header =
        orderfixture::header(QStringLiteral("T%1").arg(nextTable++ % tables + 1));
    header.totcanv = 8;
    return header;
}

struct Counters {
    qint64 questions = 0; // statements sent: COM_QUERY and COM_STMT_EXECUTE
    qint64 prepares = 0;
    qint64 resets = 0;
};

Counters counters(AdminConnection &admin) {
    Counters c;
    for (const QStringList &row : admin.rows(QStringLiteral(
             "SHOW GLOBAL STATUS WHERE Variable_name IN ('Questions', 'Com_stmt_prepare', "
             "'Com_stmt_reset')"))) {
        const qint64 value = row[1].toLongLong();
        if (row[0] == u"Questions")
            c.questions = value;
        else if (row[0] == u"Com_stmt_prepare")
            c.prepares = value;
        else
            c.resets = value;
    }
    return c;
}

// The statements one createPreOrder sent, as the server's general log recorded them (values
// in place), without the pool's validation queries and the transaction statements. The server
// writes the values into the log only for statements prepared while the log is on, so the
// order runs on new connections, which are dropped again afterwards.
QStringList capturedStatements(AdminConnection &admin, MySqlService &service) {
    TestDatabase::emptyPools();
    admin.exec(QStringLiteral("SET GLOBAL log_output = 'TABLE'; TRUNCATE mysql.general_log; "
                              "SET GLOBAL general_log = 1"));
    await(service.createPreOrder(nextOrder(), fiveLines));
    admin.exec(QStringLiteral("SET GLOBAL general_log = 0"));
    TestDatabase::emptyPools();
    QStringList statements;
    for (const QStringList &row : admin.rows(
             QStringLiteral("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log WHERE "
                            "command_type = 'Execute' AND user_host LIKE 'restaurante_test%'"))) {
        const QString sql = row[0];
        if (!sql.startsWith(u"SELECT 1") && sql != u"START TRANSACTION" && sql != u"COMMIT")
            statements << sql;
    }
    admin.exec(QStringLiteral("TRUNCATE mysql.general_log"));
    return statements;
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Console output would dominate and vary; the lines are still formatted as in production.
    diagnostics::setSink([](const QString &) {});

    TestDatabase db;
    orderfixture::seed(db.admin());
    db.admin().exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn, statusm) SELECT seq, "
                                   "CONCAT('T', seq), 1 FROM seq_1_to_%1")
                        .arg(tables));
    const auto service = MySqlService::create();
    await(service->initialized());

    for (int i = 0; i < warmUpOrders; ++i)
        await(service->createPreOrder(nextOrder(), fiveLines));

    // Round trips and statements, from the server's counters (less the reading of them).
    const Counters before = counters(db.admin());
    for (int i = 0; i < countedOrders; ++i)
        await(service->createPreOrder(nextOrder(), fiveLines));
    const Counters after = counters(db.admin());
    const double statements = double(after.questions - before.questions - 1) / countedOrders;
    const double roundTrips =
        statements +
        double(after.prepares - before.prepares + after.resets - before.resets) / countedOrders;

    // Latency, interleaving the operation and the replay of what it sent.
    const QStringList replayed = capturedStatements(db.admin(), *service);
    const QString replayedTable = replayed.first().section(QLatin1Char('\''), 1, 1);
    for (int i = 0; i < warmUpOrders; ++i) // the pool's new connections prepare again
        await(service->createPreOrder(nextOrder(), fiveLines));
    const auto raw = MySqlConnection::open(db.settings());
    // Per round, the median of its orders.
    std::vector<double> operationMicros;
    std::vector<double> replayMicros;
    for (int round = 0; round < rounds; ++round) {
        std::vector<double> operations;
        for (int i = 0; i < perRound; ++i) {
            QElapsedTimer clock;
            clock.start();
            await(service->createPreOrder(nextOrder(), fiveLines));
            operations.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
        std::vector<double> replays;
        for (int i = 0; i < perRound; ++i) {
            QElapsedTimer clock;
            clock.start();
            raw->execute(QStringLiteral("START TRANSACTION"));
            for (const QString &sql : replayed)
                raw->execute(sql);
            raw->execute(QStringLiteral("COMMIT"));
            replays.push_back(double(clock.nsecsElapsed()) / 1000.0);
        }
        operationMicros.push_back(bench::Figure(operations).median);
        replayMicros.push_back(bench::Figure(replays).median);
        // Untimed: the replayed orders leave the table as they found it.
        db.admin().exec(QStringLiteral("DELETE FROM maesfavea WHERE CODCLI = '%1'; DELETE FROM "
                                       "detafavea WHERE CODCLI = '%1'")
                            .arg(replayedTable));
    }
    const bench::Figure operation(operationMicros);
    const bench::Figure replay(replayMicros);

    // Throughput: 5 devices, each with its own service, sending orders back to back.
    db.admin().exec(QStringLiteral("DELETE FROM maesfavea; DELETE FROM detafavea; UPDATE numeros "
                                   "SET nrofvcm = 0"));
    std::atomic<bool> stop = false;
    std::atomic<int> failures = 0;
    std::vector<QStringList> numbers(devices); // one list per device thread
    std::vector<std::thread> senders;
    for (int d = 0; d < devices; ++d)
        senders.emplace_back([&, d] {
            const auto device = MySqlService::create();
            await(device->initialized());
            while (!stop) {
                try {
                    numbers[d] << await(device->createPreOrder(nextOrder(), fiveLines)).seguimiento;
                } catch (const AppError &) {
                    ++failures;
                }
            }
        });
    std::this_thread::sleep_for(throughputTime);
    stop = true;
    for (std::thread &sender : senders)
        sender.join();

    QSet<QString> distinct;
    qsizetype sent = 0;
    for (const QStringList &list : numbers) {
        sent += list.size();
        for (const QString &number : list)
            distinct.insert(number);
    }
    QSet<QString> expected;
    for (qsizetype n = 1; n <= sent; ++n)
        expected.insert(QStringLiteral("CMCM%1").arg(n, 2, 10, QLatin1Char('0')));
    const qsizetype counter =
        db.admin().scalar(QStringLiteral("SELECT nrofvcm FROM numeros")).toLongLong();
    const qsizetype tickets = db.admin()
                                  .scalar(QStringLiteral("SELECT COUNT(DISTINCT NROFAVE) FROM "
                                                         "maesfavea WHERE TIPFAVE = 17"))
                                  .toLongLong();
    const qsizetype duplicates = sent - distinct.size();
    const qsizetype lost =
        (expected - distinct).size() + qAbs(counter - sent) + qAbs(tickets - sent);

    std::printf("bench_preorder: statements per order (5 lines)      %6.1f\n", statements);
    std::printf("bench_preorder: round trips per order               %6.1f\n", roundTrips);
    std::printf("bench_preorder: statements replayed per order       %6lld (+ START/COMMIT)\n",
                static_cast<long long>(replayed.size()));
    bench::print("bench_preorder: createPreOrder median             ", operation, "us", "", 0);
    bench::print("bench_preorder: replay on a bare connection median", replay, "us", "", 0);
    bench::print("bench_preorder: operation / replay                ", operation.over(replay), "  ",
                 " (aim: at most 1.3)", 2);
    std::printf("bench_preorder: %d devices for %lld s: %lld orders, %.0f orders/s, %lld "
                "duplicate, %lld lost, %d failed\n",
                devices, static_cast<long long>(throughputTime.count()),
                static_cast<long long>(sent), double(sent) / double(throughputTime.count()),
                static_cast<long long>(duplicates), static_cast<long long>(lost), failures.load());
    return duplicates == 0 && lost == 0 && failures == 0 ? 0 : 1;
}

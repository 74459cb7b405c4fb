// Cost of one database operation through the shared pool (acquire with its validation
// round trip, the statement, release) next to the same prepared statement on a bare
// libmariadb connection, in the same run against the same server.

#include "bench_support.h"
#include "core/diagnostics.h"
#include "db/mysql_connection.h"
#include "support/mysql_service_probe.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <cstdio>

namespace {
const char *const statement =
    "SELECT codper, nomper, rifper, tipper, dirper, telper FROM personal WHERE rifper = ?";
constexpr int perBatch = 300;
} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Console output would dominate and vary; the lines are still formatted as in production.
    diagnostics::setSink([](const QString &) {});

    TestDatabase db;
    db.admin().exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper) "
                                   "VALUES ('01', 'Ana', 'V1', '1')"));
    auto service = MySqlService::create();
    await(service->initialized());

    bench::RawStatement raw(db.settings(), statement, {QByteArray("V1")});
    const QString sql = QString::fromLatin1(statement);
    const auto direct = MySqlConnection::open(db.settings());
    const std::vector<bench::Figure> micros =
        bench::microsecondsPerCall({
                                       [&] { raw.run(); },
                                       [&] { direct->execute(sql, {QStringLiteral("V1")}); },
                                       [&] {
                                           const auto connection =
                                               MySqlServiceProbe::acquire(*service);
                                           connection->execute(sql, {QStringLiteral("V1")});
                                           MySqlServiceProbe::release(*service, connection);
                                       },
                                       [&] { await(service->login(QStringLiteral("V1"))); },
                                   },
                                   perBatch);

    bench::print("bench_pool: raw libmariadb statement           ", micros[0], "us");
    bench::print("bench_pool: the same on MySqlConnection        ", micros[1], "us");
    bench::print("bench_pool: pool acquire + statement + release ", micros[2], "us");
    bench::print("bench_pool: login() through its QFuture        ", micros[3], "us");
    bench::print("bench_pool: pooled / raw ratio                 ", micros[2].over(micros[0]), "  ",
                 " (aim: at most 2.2)", 2);
    return 0;
}

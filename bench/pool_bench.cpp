// Cost of one database operation through the shared pool (acquire with its validation
// round trip, the statement, release) next to the same prepared statement on a bare
// libmariadb connection, in the same run against the same server.

#include "core/diagnostics.h"
#include "db/mysql_connection.h"
#include "support/mysql_service_probe.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <mysql.h>
#include <stdexcept>

namespace {

const char *const statement =
    "SELECT codper, nomper, rifper, tipper, dirper, telper FROM personal WHERE rifper = ?";
constexpr int rounds = 9;
constexpr int perBatch = 300;

// Median, over interleaved rounds, of the mean time of one call of each variant in
// microseconds. Interleaving spreads the machine's own noise evenly over the variants.
std::vector<double> microsecondsPerCall(const std::vector<std::function<void()>> &variants) {
    for (const auto &call : variants)
        for (int i = 0; i < 50; ++i) // warm up caches and prepared statements
            call();
    std::vector<std::vector<double>> means(variants.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < perBatch; ++i)
                variants[v]();
            means[v].push_back(double(clock.nsecsElapsed()) / perBatch / 1000.0);
        }
    }
    std::vector<double> medians;
    for (auto &samples : means) {
        std::sort(samples.begin(), samples.end());
        medians.push_back(samples[rounds / 2]);
    }
    return medians;
}

// The same statement on a bare libmariadb connection: prepared once, executed, rows fetched.
class RawStatement {
public:
    explicit RawStatement(const ConnectionSettings &settings)
        : _mysql(mysql_init(nullptr)) {
        const unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(_mysql, MYSQL_OPT_PROTOCOL, &protocol);
        mysql_optionsv(_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(
                _mysql, settings.host.toUtf8().constData(), settings.user.toUtf8().constData(),
                settings.password.toUtf8().constData(), settings.database.toUtf8().constData(),
                unsigned(settings.port), nullptr, 0))
            throw std::runtime_error(mysql_error(_mysql));
        _statement = mysql_stmt_init(_mysql);
        if (mysql_stmt_prepare(_statement, statement, std::strlen(statement)))
            throw std::runtime_error(mysql_stmt_error(_statement));
        _parameter.buffer_type = MYSQL_TYPE_STRING;
        _parameter.buffer = _rifper.data();
        _parameter.buffer_length = static_cast<unsigned long>(_rifper.size());
        mysql_stmt_bind_param(_statement, &_parameter);
        for (int i = 0; i < 6; ++i) {
            _columns[i].buffer_type = MYSQL_TYPE_STRING;
            _columns[i].buffer = _buffers[i];
            _columns[i].buffer_length = sizeof _buffers[i];
            _columns[i].length = &_lengths[i];
        }
        mysql_stmt_bind_result(_statement, _columns);
    }

    ~RawStatement() {
        mysql_stmt_close(_statement);
        mysql_close(_mysql);
    }

    void run() {
        if (mysql_stmt_execute(_statement) || mysql_stmt_store_result(_statement))
            throw std::runtime_error(mysql_stmt_error(_statement));
        while (mysql_stmt_fetch(_statement) == 0) {
        }
        mysql_stmt_free_result(_statement);
    }

private:
    MYSQL *_mysql;
    MYSQL_STMT *_statement = nullptr;
    QByteArray _rifper = "V1";
    MYSQL_BIND _parameter{};
    MYSQL_BIND _columns[6]{};
    char _buffers[6][256]{};
    unsigned long _lengths[6]{};
};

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

    RawStatement raw(db.settings());
    const QString sql = QString::fromLatin1(statement);
    const auto direct = MySqlConnection::open(db.settings());
    const std::vector<double> micros = microsecondsPerCall({
        [&] { raw.run(); },
        [&] { direct->execute(sql, {QStringLiteral("V1")}); },
        [&] {
            const auto connection = MySqlServiceProbe::acquire(*service);
            connection->execute(sql, {QStringLiteral("V1")});
            MySqlServiceProbe::release(*service, connection);
        },
        [&] { await(service->login(QStringLiteral("V1"))); },
    });
    const double rawMicros = micros[0];
    const double wrapperMicros = micros[1];
    const double pooledMicros = micros[2];
    const double operationMicros = micros[3];

    std::printf("bench_pool: raw libmariadb statement            %8.1f us\n", rawMicros);
    std::printf("bench_pool: the same on MySqlConnection         %8.1f us\n", wrapperMicros);
    std::printf("bench_pool: pool acquire + statement + release  %8.1f us\n", pooledMicros);
    std::printf("bench_pool: login() through its QFuture         %8.1f us\n", operationMicros);
    std::printf("bench_pool: pooled / raw ratio                  %8.2f (aim: at most 2.2)\n",
                pooledMicros / rawMicros);
    return 0;
}

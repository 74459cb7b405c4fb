/*
 * Times rival callables in interleaved batches, and runs one SQL statement straight through
 * libmariadb's prepared-statement interface. microsecondsPerCall warms every variant up, then in
 * each round runs one batch of each variant in turn and keeps that batch's mean per call, giving
 * one Figure per variant. RawStatement connects and prepares in its constructor, binds parameters
 * as strings and binds each result column to a buffer of its own Cell, picked by the column's
 * type; run() then executes, buffers and fetches every row. The binds hold pointers into
 * _parameters and _cells, so those vectors stay untouched after construction; copying is deleted
 * and the destructor closes both handles.
 */
#pragma once

// Shared by the benchmarks: interleaved timing and a statement on a bare libmariadb connection,
// the yardstick the program's own database code is measured against.

#include "db/connection_settings.h"
#include "figure.h"

#include <QElapsedTimer>
#include <cstring>
#include <functional>
#include <mysql.h>
#include <stdexcept>
#include <vector>

namespace bench {

// Per variant, the mean time of one call in microseconds in each of `rounds` interleaved
// rounds. Interleaving spreads the machine's own noise evenly over the variants.
inline std::vector<Figure> microsecondsPerCall(const std::vector<std::function<void()>> &variants,
                                               int perBatch, int rounds = 9, int warmUp = 50) {
    // Each variant runs warmUp times in variant order before any timing starts, and none of these
    // calls is measured.
    for (const auto &call : variants)
        for (int i = 0; i < warmUp; ++i) // warm up caches and prepared statements
            call();
    // One list of samples per variant, indexed like `variants`; each round adds one sample to
    // every list.
    std::vector<std::vector<double>> means(variants.size());
    for (int round = 0; round < rounds; ++round) {
        // The variants run back to back inside a round, so a slow spell of the machine falls on
        // several of them and not on one alone.
        for (size_t v = 0; v < variants.size(); ++v) {
            QElapsedTimer clock;
            clock.start();
            for (int i = 0; i < perBatch; ++i)
                variants[v]();
            // Nanoseconds per call divided by 1000 gives microseconds: a batch of 10 calls taking
            // 25,000,000 ns gives 2,500,000 ns per call, stored as 2500 µs.
            means[v].push_back(double(clock.nsecsElapsed()) / perBatch / 1000.0);
        }
    }
    std::vector<Figure> figures;
    for (auto &samples : means)
        figures.emplace_back(std::move(samples));
    return figures;
}

// One statement on a bare libmariadb connection: prepared once; each run() executes it and
// fetches every row into buffers of the columns' own kinds (integers, reals, dates, texts).
class RawStatement {
public:
    RawStatement(const ConnectionSettings &settings, const char *sql,
                 std::vector<QByteArray> parameters = {})
        : _mysql(mysql_init(nullptr))
        , _parameters(std::move(parameters)) {
        const unsigned protocol = MYSQL_PROTOCOL_TCP;
        mysql_optionsv(_mysql, MYSQL_OPT_PROTOCOL, &protocol);
        mysql_optionsv(_mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        // The UTF-8 temporaries live until the end of the full expression, so their pointers stay
        // valid for the whole connect call.
        if (!mysql_real_connect(
                _mysql, settings.host.toUtf8().constData(), settings.user.toUtf8().constData(),
                settings.password.toUtf8().constData(), settings.database.toUtf8().constData(),
                unsigned(settings.port), nullptr, 0))
            throw std::runtime_error(mysql_error(_mysql));
        _statement = mysql_stmt_init(_mysql);
        if (mysql_stmt_prepare(_statement, sql, std::strlen(sql)))
            throw std::runtime_error(mysql_stmt_error(_statement));

        // Each parameter bind points at the bytes of its QByteArray in _parameters, which is never
        // changed afterwards, so the pointers stay valid across runs.
        _parameterBinds.resize(_parameters.size());
        for (size_t i = 0; i < _parameters.size(); ++i) {
            // Every parameter is sent as a string and the server converts it to the type the
            // statement needs.
            _parameterBinds[i].buffer_type = MYSQL_TYPE_STRING;
            _parameterBinds[i].buffer = _parameters[i].data();
            _parameterBinds[i].buffer_length = static_cast<unsigned long>(_parameters[i].size());
        }
        if (!_parameters.empty())
            mysql_stmt_bind_param(_statement, _parameterBinds.data());

        // A statement with no result set, such as an UPDATE, has no metadata; count is then 0 and
        // no result bind is made.
        MYSQL_RES *metadata = mysql_stmt_result_metadata(_statement);
        const unsigned count = metadata ? mysql_num_fields(metadata) : 0;
        const MYSQL_FIELD *fields = metadata ? mysql_fetch_fields(metadata) : nullptr;
        _columns.resize(count);
        _cells.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            MYSQL_BIND &bind = _columns[i];
            Cell &cell = _cells[i];
            // Length, null flag and truncation flag point into the column's Cell, so each fetch
            // writes them beside the value.
            bind.length = &cell.length;
            bind.is_null = &cell.isNull;
            bind.error = &cell.truncated;
            // All integer kinds are widened to a 64-bit buffer: a TINY column holding 5 lands in
            // cell.integer as 5.
            switch (fields[i].type) {
            case MYSQL_TYPE_TINY:
            case MYSQL_TYPE_SHORT:
            case MYSQL_TYPE_LONG:
            case MYSQL_TYPE_INT24:
            case MYSQL_TYPE_LONGLONG:
                bind.buffer_type = MYSQL_TYPE_LONGLONG;
                bind.buffer = &cell.integer;
                break;
            case MYSQL_TYPE_FLOAT:
            case MYSQL_TYPE_DOUBLE:
                bind.buffer_type = MYSQL_TYPE_DOUBLE;
                bind.buffer = &cell.real;
                break;
            case MYSQL_TYPE_DATE:
            case MYSQL_TYPE_DATETIME:
            case MYSQL_TYPE_TIMESTAMP:
            case MYSQL_TYPE_TIME:
                bind.buffer_type = fields[i].type;
                bind.buffer = &cell.time;
                break;
            // Any other kind (decimals, strings, blobs) is fetched as text into the 256-byte
            // buffer; a longer value is cut and its truncated flag set.
            default:
                bind.buffer_type = MYSQL_TYPE_STRING;
                bind.buffer = cell.text;
                bind.buffer_length = sizeof cell.text;
            }
        }
        if (metadata)
            mysql_free_result(metadata);
        if (count > 0)
            mysql_stmt_bind_result(_statement, _columns.data());
    }

    ~RawStatement() {
        mysql_stmt_close(_statement);
        mysql_close(_mysql);
    }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    // Returns the number of rows fetched.
    int run() {
        // store_result buffers the whole result on the client before the rows are fetched.
        if (mysql_stmt_execute(_statement) || mysql_stmt_store_result(_statement))
            throw std::runtime_error(mysql_stmt_error(_statement));
        int rows = 0;
        for (;;) {
            const int status = mysql_stmt_fetch(_statement);
            if (status == MYSQL_NO_DATA)
                break;
            // A status of 1 is a fetch error; MYSQL_DATA_TRUNCATED still counts the row.
            if (status == 1)
                throw std::runtime_error(mysql_stmt_error(_statement));
            ++rows; // MYSQL_DATA_TRUNCATED: a long text, fetched in part; fine for timing
        }
        // Frees the stored rows so that the next run's execute starts without leftover results.
        mysql_stmt_free_result(_statement);
        return rows;
    }

private:
    // One slot per kind; a fetch writes only the slot its column's bind points at.
    struct Cell {
        long long integer = 0;
        double real = 0;
        MYSQL_TIME time{};
        char text[256]{};
        unsigned long length = 0;
        my_bool isNull = 0;
        my_bool truncated = 0;
    };

    MYSQL *_mysql;
    MYSQL_STMT *_statement = nullptr;
    std::vector<QByteArray> _parameters;
    std::vector<MYSQL_BIND> _parameterBinds;
    std::vector<MYSQL_BIND> _columns;
    std::vector<Cell> _cells;
};

} // namespace bench

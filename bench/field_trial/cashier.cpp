/*
 * Runs a background thread that, every 15 seconds, bills up to four pending pre-billed accounts.
 * start() launches run() on the thread, and stop(), also called by the destructor, raises the
 * atomic flag and joins the thread. Each round opens a new admin connection and bills each account
 * in a transaction of its own. _billed counts the headers renamed and can be read from other
 * threads.
 */
#include "cashier.h"

#include "support/admin_connection.h"
#include "trial_servers.h"

#include <chrono>

namespace {
constexpr auto period = std::chrono::seconds(15);
}

Cashier::Cashier(TrialServers &servers)
    : _servers(servers) {}

Cashier::~Cashier() {
    stop();
}

void Cashier::start() {
    _thread = std::thread([this] { run(); });
}

void Cashier::stop() {
    _stop = true;
    if (_thread.joinable())
        _thread.join();
}

void Cashier::run() {
    // The first round comes one period after start, not at once.
    auto next = std::chrono::steady_clock::now() + period;
    while (!_stop) {
        if (std::chrono::steady_clock::now() < next) {
            // Sleeping in 200 ms steps lets stop() return within about 200 ms plus any round in
            // progress.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        // The deadline moves by a fixed period and not from now, so the schedule does not drift;
        // after a long round the missed rounds follow one another without waiting.
        next += period;
        try {
            billOnce();
        } catch (const AdminError &) {
            // The server is down or the bill lost a conflict: the next round tries again.
        }
    }
}

void Cashier::billOnce() {
    AdminConnection till(_servers.admin(0, 30));
    // A lock wait longer than 10 s fails with AdminError, which rolls back only that account.
    till.exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 10"));
    // Takes the four oldest pending headers by IDMFAVE; more wait for later rounds.
    const QList<QStringList> accounts = till.rows(
        QStringLiteral("SELECT CODCLI FROM maesfavea WHERE NROFAVE = 'FACTESPERA' AND TIPFAVE = "
                       "99 AND STATUSIC = 0 ORDER BY IDMFAVE LIMIT 4"));
    for (const QStringList &account : accounts) {
        const QString codcli = account.first();
        try {
            till.exec(QStringLiteral("START TRANSACTION"));
            const QString table = AdminConnection::quoted(codcli);
            // Locks the table's row first, then the header, the same order of locks as the
            // program's writers.
            till.exec(QStringLiteral("SELECT mesapvn FROM mesaspv WHERE mesapvn = %1 FOR UPDATE")
                          .arg(table));
            const QString header = till.scalar(
                QStringLiteral("SELECT IDMFAVE FROM maesfavea WHERE CODCLI = %1 AND NROFAVE = "
                               "'FACTESPERA' AND TIPFAVE = 99 AND STATUSIC = 0 FOR UPDATE")
                    .arg(table));
            // An empty result means the header was billed or changed after the list was read: the
            // commit still frees the locks, but nothing is counted.
            if (!header.isEmpty()) {
                // A header with IDMFAVE 1234 gets invoice FT1234.
                const QString invoice = QStringLiteral("FT") + header;
                till.exec(QStringLiteral("UPDATE detafavea SET NROFAVE = '%1' WHERE CODCLI = %2 "
                                         "AND NROFAVE = 'FACTESPERA'; UPDATE maesfavea SET "
                                         "NROFAVE = '%1' WHERE IDMFAVE = %3")
                              .arg(invoice, table, header));
            }
            till.exec(QStringLiteral("COMMIT"));
            if (!header.isEmpty())
                ++_billed;
        } catch (const AdminError &) {
            // A failing rollback, for example on a connection that is gone, is ignored and the
            // next account is tried.
            try {
                till.exec(QStringLiteral("ROLLBACK"));
            } catch (const AdminError &) {
            }
        }
    }
}

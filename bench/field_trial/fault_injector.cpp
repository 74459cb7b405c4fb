/*
 * Injects faults into a running trial and reports each as a Fault: its kind, start and end times,
 * whether it took effect, and a detail line. The faults are killing every device connection,
 * taking a server down and back, holding the ticket counter's row lock, forcing a deadlock with a
 * device, and freezing a waiter that holds that lock. The last three share CounterHold, which
 * keeps one locking connection and one monitoring connection per node. take must come before held,
 * waiting or waiterOnCounter mean anything, and release rolls back. Each fault method blocks its
 * caller for the fault's whole duration.
 */
#include "fault_injector.h"

#include "device_fleet.h"
#include "support/admin_connection.h"
#include "trial_servers.h"

#include <QDateTime>
#include <QSet>
#include <QThread>
#include <memory>
#include <optional>
#include <vector>

namespace {

qint64 now() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Tenths of a second: 1234 ms gives "1.2 s".
QString seconds(qint64 ms) {
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

const QString lockCounter = QStringLiteral("SELECT nrofvcm FROM numeros FOR UPDATE");
// In LIKE an unescaped underscore matches any character, so the backslashes make it literal. This
// matches the accounts the fleet names trial_d_ plus the device name, and the next pattern matches
// only the waiters' accounts (w1, w2…).
const QString everyDevice = QStringLiteral("trial\\_d\\_%");
const QString everyWaiter = QStringLiteral("trial\\_d\\_w%");

void rollbackQuietly(AdminConnection &connection) {
    try {
        connection.exec(QStringLiteral("ROLLBACK"));
    } catch (const AdminError &) {
        // Nothing to roll back, or the server already did.
    }
}

// A device's connection that waits for the counter's row lock.
struct Waiter {
    // The node index the device waits on.
    int node = 0;
    QString user;
    // The server's connection ID, used to find its transaction in INNODB_TRX.
    quint64 thread = 0;
};

// Transactions holding the ticket counter's row on every node. On a cluster one node's lock
// alone would be aborted by the first order certified on another node; held everywhere, every
// order of the cluster waits for it. With `ballast` each transaction also changes the trial's
// own rows, which makes it heavier than any order's: the server then picks the device's side
// as the victim of a deadlock.
class CounterHold {
public:
    // Monitors are separate connections, so their queries run outside the holders' transactions.
    // The holders' 15 s lock wait bounds how long a holder's own locking statement can block.
    CounterHold(TrialServers &servers, bool ballast)
        : _ballast(ballast) {
        for (int node = 0; node < servers.nodes(); ++node) {
            _holders.push_back(std::make_unique<AdminConnection>(servers.admin(node, 60)));
            _monitors.push_back(std::make_unique<AdminConnection>(servers.admin(node, 10)));
            _holders.back()->exec(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 15"));
        }
    }
    ~CounterHold() { release(); }

    // (Re)takes the lock in a new transaction on every node.
    void take() {
        // Rolling back first drops any earlier transaction, including one the cluster aborted. The
        // ballast update comes before the counter lock, so the transaction is already heavy when a
        // device starts waiting.
        for (const auto &holder : _holders) {
            rollbackQuietly(*holder);
            holder->exec(QStringLiteral("START TRANSACTION"));
            if (_ballast)
                holder->exec(QStringLiteral("UPDATE trial.ballast SET n = n + 1"));
            holder->exec(lockCounter);
        }
    }
    // Whether every node still holds it (a cluster may have aborted a holder).
    bool held() {
        // Repeating the locking select inside the same transaction succeeds while the lock is
        // still held; an error means that node's transaction was ended.
        try {
            for (const auto &holder : _holders)
                holder->exec(lockCounter);
            return true;
        } catch (const AdminError &) {
            return false;
        }
    }
    void release() {
        for (const auto &holder : _holders)
            rollbackQuietly(*holder);
    }
    void release(int node) { rollbackQuietly(*_holders.at(size_t(node))); }
    AdminConnection &holder(int node) { return *_holders.at(size_t(node)); }
    AdminConnection &monitor(int node) { return *_monitors.at(size_t(node)); }

    // Device transactions waiting on a lock, over every node.
    int waiting() {
        int count = 0;
        for (const auto &monitor : _monitors)
            count +=
                monitor
                    ->scalar(QStringLiteral(
                                 "SELECT COUNT(*) FROM information_schema.INNODB_TRX t JOIN "
                                 "information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id "
                                 "WHERE t.trx_state = 'LOCK WAIT' AND p.USER LIKE %1")
                                 .arg(AdminConnection::quoted(everyDevice)))
                    .toInt();
        return count;
    }

    // The first device connection whose user matches `users` to wait on the counter, looked
    // for until `until`.
    std::optional<Waiter> waiterOnCounter(const QString &users, qint64 until) {
        while (now() < until) {
            for (size_t node = 0; node < _monitors.size(); ++node) {
                // Only lock waits whose statement mentions numeros count, and the oldest wait is
                // taken first. Nodes are tried in index order, and the search polls every 100 ms
                // until `until`.
                const QList<QStringList> found = _monitors[node]->rows(
                    QStringLiteral(
                        "SELECT p.USER, p.ID FROM information_schema.INNODB_TRX t JOIN "
                        "information_schema.PROCESSLIST p ON p.ID = t.trx_mysql_thread_id WHERE "
                        "t.trx_state = 'LOCK WAIT' AND t.trx_query LIKE '%numeros%' AND p.USER "
                        "LIKE %1 ORDER BY t.trx_wait_started LIMIT 1")
                        .arg(AdminConnection::quoted(users)));
                if (!found.isEmpty())
                    return Waiter{int(node), found.first().at(0),
                                  found.first().at(1).toULongLong()};
            }
            QThread::msleep(100);
        }
        return std::nullopt;
    }

private:
    bool _ballast;
    std::vector<std::unique_ptr<AdminConnection>> _holders, _monitors;
};

} // namespace

// attemptSeconds bounds how long forceDeadlock and freezeDeviceHoldingCounter search for a device
// waiting on the counter.
FaultInjector::FaultInjector(TrialServers &servers, DeviceFleet &fleet, int attemptSeconds)
    : _servers(servers)
    , _fleet(fleet)
    , _attemptSeconds(attemptSeconds) {}

Fault FaultInjector::killConnections() {
    Fault fault{.kind = QStringLiteral("kill connections"), .start = now()};
    int killed = 0;
    QStringList unreachable;
    // Each node is handled separately: a connection that vanishes before its KILL is skipped, and
    // a node that can't be reached or listed is reported 1-based, so node 0 shows as "node 1
    // down".
    for (int node = 0; node < _servers.nodes(); ++node) {
        try {
            AdminConnection admin(_servers.admin(node, 10));
            const QList<QStringList> connections = admin.rows(
                QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE USER LIKE %1")
                    .arg(AdminConnection::quoted(everyDevice)));
            for (const QStringList &connection : connections) {
                try {
                    admin.exec(QStringLiteral("KILL CONNECTION ") + connection.first());
                    ++killed;
                } catch (const AdminError &) {
                    // Gone meanwhile.
                }
            }
        } catch (const AdminError &) {
            unreachable << QString::number(node + 1);
        }
    }
    fault.end = now();
    fault.injected = true;
    fault.detail = QStringLiteral("%1 device connections killed").arg(killed);
    if (!unreachable.isEmpty())
        fault.detail += QStringLiteral(" (node %1 down)").arg(unreachable.join(u','));
    return fault;
}

Fault FaultInjector::serverDownAndUp(int downSeconds) {
    Fault fault{.kind = QStringLiteral("server down"), .start = now()};
    const QString down = _servers.takeDown();
    QThread::sleep(unsigned(downSeconds));
    // The time to "after" includes both takeDown and the sleep; the restart time runs from here to
    // the end.
    const qint64 back = now();
    const QString up = _servers.bringBack();
    fault.end = now();
    fault.injected = true;
    fault.detail = QStringLiteral("%1; %2 after %3 (restart took %4)")
                       .arg(down, up, seconds(back - fault.start), seconds(fault.end - back));
    return fault;
}

Fault FaultInjector::holdCounterLock(int lockSeconds) {
    Fault fault{.kind = QStringLiteral("counter lock"), .start = now()};
    CounterHold hold(_servers, false);
    int mostWaiting = 0;
    int retaken = 0;
    const qint64 until = fault.start + qint64(lockSeconds) * 1000;
    hold.take();
    // Every 500 ms the peak number of waiting device transactions is kept. A lock that a node's
    // cluster aborted is taken again and counted.
    while (now() < until) {
        QThread::msleep(500);
        mostWaiting = std::max(mostWaiting, hold.waiting());
        if (!hold.held()) {
            ++retaken;
            hold.take();
        }
    }
    hold.release();
    fault.end = now();
    fault.injected = true;
    fault.detail = QStringLiteral("held %1%2; up to %3 device transactions waited")
                       .arg(seconds(fault.end - fault.start),
                            _servers.nodes() > 1 ? QStringLiteral(" on every node") : QString())
                       .arg(mostWaiting);
    if (retaken > 0)
        fault.detail += QStringLiteral("; taken again %1 times").arg(retaken);
    return fault;
}

Fault FaultInjector::forceDeadlock() {
    Fault fault{.kind = QStringLiteral("deadlock"), .start = now()};
    CounterHold hold(_servers, true);
    // This default detail is what remains if the search runs out of time.
    fault.detail =
        QStringLiteral("no device waited on the counter within %1 s").arg(_attemptSeconds);
    // A waiter may be in a flow that holds no table row: then the cycle is tried again.
    const qint64 until = fault.start + qint64(_attemptSeconds) * 1000;
    // Each round retakes the counter lock and finds a device waiting on it, then asks for a table
    // row that some other transaction already locks. The holder then waits on that row while the
    // device waits on the counter, which forms the cycle. The ballast makes the holder the heavier
    // side, so the server rolls back the device's transaction, and the holder's statement then
    // gets the row.
    while (!fault.injected && now() < until) {
        try {
            hold.take();
            const std::optional<Waiter> waiter = hold.waiterOnCounter(everyDevice, until);
            if (!waiter)
                break;
            // The table rows locked on the waiter's node are those a scan must skip.
            AdminConnection &holder = hold.holder(waiter->node);
            // SKIP LOCKED returns only rows no other transaction locks. The plain read below sees
            // every row, so the difference is the rows someone else holds; for example, with rows
            // 1–5 and 3 locked, held is [3].
            QSet<QString> free;
            for (const QStringList &row :
                 holder.rows(QStringLiteral("SELECT mesapvn FROM mesaspv FOR UPDATE SKIP LOCKED")))
                free.insert(row.first());
            QStringList held;
            for (const QStringList &row :
                 hold.monitor(waiter->node).rows(QStringLiteral("SELECT mesapvn FROM mesaspv")))
                if (!free.contains(row.first()))
                    held << row.first();
            // No locked row means no cycle is possible yet, so the loop retakes the lock and waits
            // for another device.
            if (held.isEmpty()) {
                fault.detail = QStringLiteral("no table row held by a device");
                continue;
            }
            holder.exec(QStringLiteral("SELECT mesapvn FROM mesaspv WHERE mesapvn = %1 FOR UPDATE")
                            .arg(AdminConnection::quoted(held.first())));
            fault.injected = true;
            if (const Device *device = _fleet.byDbUser(waiter->user))
                fault.device = device->name;
            fault.detail = QStringLiteral("cycle on table %1 and the counter; the server rolled "
                                          "back the device's side (%2 was waiting)")
                               .arg(held.first(), fault.device);
        } catch (const AdminError &error) {
            fault.detail = QStringLiteral("the trial's side failed with %1").arg(error.code);
        }
    }
    hold.release();
    fault.end = now();
    return fault;
}

Fault FaultInjector::freezeDeviceHoldingCounter(int freezeSeconds) {
    Fault fault{.kind = QStringLiteral("device frozen"), .start = now()};
    std::optional<Waiter> waiter;
    Device *device = nullptr;
    CounterHold hold(_servers, false);
    const qint64 until = fault.start + qint64(_attemptSeconds) * 1000;
    // Only waiters are searched. A device is stopped with SIGSTOP while its statement waits on the
    // counter. A user the fleet doesn't know leaves device null, so the search goes on.
    while (!device && now() < until) {
        try {
            hold.take();
            waiter = hold.waiterOnCounter(everyWaiter, until);
            if (waiter && (device = _fleet.byDbUser(waiter->user)))
                _fleet.freeze(*device);
        } catch (const AdminError &) {
            // A holder aborted by the cluster: take the lock again.
        }
    }
    if (!device) {
        fault.end = now();
        fault.detail =
            QStringLiteral("no waiter waited on the counter within %1 s").arg(_attemptSeconds);
        return fault;
    }
    // Timing now runs from the freeze, not from the search.
    fault.start = now();
    fault.device = device->name;
    // Released on the device's node first: its stopped statement is granted the lock, and it
    // cannot go on. Its transaction then stays open until the server's idle transaction
    // timeout, another node's order (on a cluster) or the device's death ends it.
    hold.release(waiter->node);
    AdminConnection monitor(_servers.admin(waiter->node, 10));
    const auto stateOf = [&] {
        return monitor.scalar(QStringLiteral("SELECT trx_state FROM information_schema.INNODB_TRX "
                                             "WHERE trx_mysql_thread_id = %1")
                                  .arg(waiter->thread));
    };
    bool granted = false;
    // Checks the waiter's transaction for up to 2 s (20 × 100 ms); RUNNING means its stopped
    // statement was granted the lock.
    for (int i = 0; i < 20 && !granted; ++i) {
        granted = stateOf() == u"RUNNING";
        if (!granted)
            QThread::msleep(100);
    }
    hold.release();
    fault.injected = granted;
    qint64 released = 0;
    const qint64 frozenUntil = fault.start + qint64(freezeSeconds) * 1000;
    while (now() < frozenUntil) {
        // An empty state, meaning no transaction row remains for that connection, marks when the
        // server ended it. Only the first such moment is kept.
        if (granted && !released && stateOf().isEmpty())
            released = now();
        QThread::msleep(250);
    }
    // The frozen device is always killed at the end, whether or not it got the lock; kill also
    // reaps it.
    _fleet.kill(*device);
    fault.end = now();
    fault.detail = QStringLiteral("%1 stopped %2 the counter lock")
                       .arg(device->name, granted ? QStringLiteral("holding")
                                                  : QStringLiteral("without holding"));
    if (granted)
        fault.detail += released ? QStringLiteral("; the server ended its transaction after %1")
                                       .arg(seconds(released - fault.start))
                                 : QStringLiteral("; its transaction lasted until it was killed");
    fault.detail += QStringLiteral("; killed after %1").arg(seconds(fault.end - fault.start));
    return fault;
}

/*
 * Audits a finished trial by reading the database once into Stored and comparing that snapshot
 * with the devices' event logs, one AuditCheck per rule. Each check counts the cases it looked at
 * and keeps its first few failing examples, and Audit sums the anomalies of all checks. auditTrial
 * first picks the order events out of the logs and finds the fair tables (any table with a kiosk
 * order or a claim). It then matches orders told sent against stored tickets and balances units on
 * accounts. After that it checks numbering, open accounts, fair-table customers, header totals and
 * transactions still open on each node, whether every device recovered, and whether the others
 * went on after a freeze.
 */
#include "trial_audit.h"

#include "support/admin_connection.h"
#include "trial_servers.h"

#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

// Caps how many example texts a check keeps; a check failing hundreds of times still counts every
// anomaly but reports only the first five.
constexpr int maxExamples = 5;
// Margin over the server's idle transaction timeout for the others to go on after a device
// froze holding the counter: one retry pause of an order and a send.
constexpr qint64 goOnMarginMs = 20'000;

// Units per article of a set of lines.
using Units = QMap<QString, qint64>;

// Returns the first bracketed tag of letters, digits, a hyphen and digits, e.g. "Soup [w1-42]"
// gives "w1-42". Text without such a tag gives an empty string, and Stored then links that line to
// no cart. The expression is static, so it is compiled once.
QString cartOf(const QString &desser) {
    static const QRegularExpression tag(QStringLiteral(R"(\[([a-z]+\d+-\d+)\])"));
    const QRegularExpressionMatch match = tag.match(desser);
    return match.hasMatch() ? match.captured(1) : QString();
}

// Adds qty per codart, so repeated articles merge: lines {A, 2} and {A, 1} give {A: 3}. A missing
// field reads as an empty code or a quantity of zero.
Units unitsOf(const QJsonArray &lines) {
    Units units;
    for (const QJsonValue &line : lines)
        units[line[QLatin1String("codart")].toString()] += line[QLatin1String("qty")].toInteger();
    return units;
}

// Renders units as "qty×code" pairs in key order, since QMap iterates sorted, so the sent and
// stored texts of a failure line up article by article.
QString describe(const Units &units) {
    QStringList parts;
    for (auto it = units.cbegin(); it != units.cend(); ++it)
        parts << QStringLiteral("%1×%2").arg(it.value()).arg(it.key());
    return parts.join(u' ');
}

qint64 total(const Units &units) {
    qint64 sum = 0;
    for (const qint64 value : units)
        sum += value;
    return sum;
}

// Fields follow the column order of the header SELECT in Stored, because they are filled by
// aggregate initialisation in that order.
struct Header {
    QString codcli;
    QString nrofave;
    int tipfave = 0;
    qint64 totcanv = 0;
    double subtotv = 0, mtoefe = 0, totivav = 0;
};

// Same as Header: the field order must match the line SELECT, which fills it positionally.
struct Line {
    QString codcli, nrofave, codart, desser;
    qint64 canven = 0;
    double preven = 0, ivaven = 0;
};

// Lines whose nrofave is exactly FACTESPERA or starts with FT are account lines. Stored keeps them
// out of ticket units and cart tags, and the balance check sums them per codcli.
bool isAccount(const QString &nrofave) {
    return nrofave == u"FACTESPERA" || nrofave.startsWith(u"FT");
}

// The database as the audit reads it, once.
struct Stored {
    QList<Header> headers;
    QList<Line> lines;
    QHash<QString, int> ticketsByNumber;         // tracking number → tickets with it
    QHash<QString, QSet<QString>> ticketsOfCart; // cart tag → tracking numbers
    // Units per article of each non-account nrofave, compared with what the device said it sent
    // under that number.
    QHash<QString, Units> unitsOfTicket;

    // Reads every header, then every line, in one query each. Only headers with tipfave 17 enter
    // ticketsByNumber, so a number on two such headers counts 2 and later fails the uniqueness
    // check.
    explicit Stored(AdminConnection &db) {
        for (const QStringList &row :
             db.rows(QStringLiteral("SELECT CODCLI, NROFAVE, TIPFAVE, TOTCANV, SUBTOTV, MTOEFE, "
                                    "TOTIVAV FROM maesfavea"))) {
            headers.append({row[0], row[1], row[2].toInt(), row[3].toLongLong(), row[4].toDouble(),
                            row[5].toDouble(), row[6].toDouble()});
            if (headers.last().tipfave == 17)
                ++ticketsByNumber[row[1]];
        }
        for (const QStringList &row :
             db.rows(QStringLiteral("SELECT CODCLI, NROFAVE, CODART, DESSER, CANVEN, PREVEN, "
                                    "IVAVEN FROM detafavea"))) {
            const Line line{
                row[0],           row[1], row[2], row[3], row[4].toLongLong(), row[5].toDouble(),
                row[6].toDouble()};
            lines.append(line);
            // Account lines stay in lines for the totals and balance checks but never reach ticket
            // units or cart tags.
            if (isAccount(line.nrofave))
                continue;
            unitsOfTicket[line.nrofave][line.codart] += line.canven;
            // An untagged line still adds to its ticket's units but links no cart to the ticket.
            if (const QString cart = cartOf(line.desser); !cart.isEmpty())
                ticketsOfCart[cart].insert(line.nrofave);
        }
    }
};

} // namespace

// Every failure counts, but only the first maxExamples texts are kept.
void AuditCheck::fail(const QString &example) {
    ++anomalies;
    if (examples.size() < maxExamples)
        examples << example;
}

int Audit::anomalies() const {
    int sum = 0;
    for (const AuditCheck &check : checks)
        sum += check.anomalies;
    return sum;
}

// The snapshot comes from node 0's admin connection, and every later check except the
// open-transaction one reads only that snapshot and the logs.
Audit auditTrial(const DeviceLogs &logs, const QList<Device> &devices, const QList<Fault> &faults,
                 TrialServers &servers) {
    AdminConnection db(servers.admin(0, 60));
    if (servers.kind() == TrialServers::Kind::Cluster)
        db.exec(QStringLiteral("SET SESSION wsrep_sync_wait = 1")); // read what every node wrote
    const Stored stored(db);

    QList<DeviceEvent> orders;
    QSet<QString> fairTables;
    // One pass keeps every order event, failed or not. Fair tables are gathered from kiosk orders
    // and claims whatever their outcome.
    for (const DeviceEvent &event : logs.events) {
        if (event.ev == u"order")
            orders << event;
        if ((event.ev == u"order" && event.text("kind") == u"kiosk") || event.ev == u"claim")
            fairTables.insert(event.text("mesa"));
    }

    AuditCheck once{QStringLiteral("every order a device was told was sent exists exactly once")};
    AuditCheck lines{QStringLiteral("lines sent = lines stored")};
    AuditCheck failures{
        QStringLiteral("every failure was reported to its device, its lines kept there")};
    QSet<QString> toldSent;
    qint64 waiterUnits = 0, fairUnits = 0;
    QHash<QString, QList<const DeviceEvent *>> fairOrders; // table → its orders, in time order
    for (const DeviceEvent &order : orders) {
        const QString cart = order.text("cart");
        // A failed order is judged only on whether its device kept the lines. A failed order that
        // committed anyway is caught by the stored-but-never-told loop below.
        if (!order.ok()) {
            ++failures.checked;
            if (!order.data.value(QStringLiteral("kept")).toBool())
                failures.fail(
                    QStringLiteral("%1 attempt %2 failed (%3) and its lines were not kept")
                        .arg(cart)
                        .arg(order.data.value(QStringLiteral("attempt")).toInt())
                        .arg(order.text("error").left(120)));
            continue;
        }
        ++once.checked;
        const QString seguimiento = order.text("seguimiento");
        // A cart told sent twice fails here and is still compared with the database a second time
        // below.
        if (toldSent.contains(cart))
            once.fail(QStringLiteral("%1 was told sent twice").arg(cart));
        toldSent.insert(cart);
        const int tickets = stored.ticketsByNumber.value(seguimiento);
        const QSet<QString> ofCart = stored.ticketsOfCart.value(cart);
        // Passes only when exactly one tipfave 17 header carries the number and the cart's tagged
        // lines sit on that ticket alone. For example, cart lines found in tickets {T1, T2} fail
        // even when T1 is unique.
        if (tickets != 1 || ofCart != QSet<QString>{seguimiento})
            once.fail(QStringLiteral("%1 told %2: %3 tickets with that number, its lines in "
                                     "tickets {%4}")
                          .arg(cart, seguimiento)
                          .arg(tickets)
                          .arg(QStringList(ofCart.cbegin(), ofCart.cend()).join(u',')));
        // Compares units per article, not line by line, so one line of 3 matches two lines of 1
        // and 2 of the same article.
        const Units sent = unitsOf(order.data.value(QStringLiteral("lines")).toArray());
        const Units kept = stored.unitsOfTicket.value(seguimiento);
        ++lines.checked;
        if (sent != kept)
            lines.fail(QStringLiteral("%1 (%2) sent %3, stored %4")
                           .arg(cart, seguimiento, describe(sent), describe(kept)));
        // Fair tables' orders are grouped per table for the balance below; the pointers aim into
        // orders, which is not changed afterwards. Every other order adds all its units to the
        // waiters' total.
        if (fairTables.contains(order.text("mesa")))
            fairOrders[order.text("mesa")] << &order;
        else
            waiterUnits += total(sent);
    }
    // A ticket whose device was never told it was sent: a failure reported for a committed
    // order, or an order committed behind the device's back.
    for (auto it = stored.ticketsOfCart.cbegin(); it != stored.ticketsOfCart.cend(); ++it) {
        // Each cart tag found in the database is one case, whether or not its device logged it.
        ++failures.checked;
        if (!toldSent.contains(it.key()))
            failures.fail(QStringLiteral("%1 is stored (%2) but its device was never told it "
                                         "was sent")
                              .arg(it.key(), QStringList(it->cbegin(), it->cend()).join(u',')));
    }
    // A stuck event fails without adding to checked, so this check can show more anomalies than
    // cases.
    for (const DeviceEvent &event : logs.events)
        if (event.ev == u"stuck")
            failures.fail(QStringLiteral("%1 was stuck: %2").arg(event.dev, event.text("what")));

    // Whole accounts: every unit of the waiters' orders is on an account of a waiters' table
    // (moves and splits shift units between accounts, the till bills them, none vanish); a fair
    // table's account holds the units of its orders not yet handed over.
    QHash<QString, qint64> lastHandOver; // fair table → time of its last delivery or release
    // In log order the last successful deliver or release of a table wins. A table never handed
    // over reads 0 below, so all its orders count.
    for (const DeviceEvent &event : logs.events)
        if ((event.ev == u"deliver" || event.ev == u"release") && event.ok())
            lastHandOver[event.text("mesa")] = event.t;
    // Only orders later than the table's last hand-over count. With a delivery at t=500, orders at
    // 400 and 600 leave just the 600 order's units expected on the account.
    for (auto it = fairOrders.cbegin(); it != fairOrders.cend(); ++it)
        for (const DeviceEvent *order : *it)
            if (order->t > lastHandOver.value(it.key(), 0))
                fairUnits += total(unitsOf(order->data.value(QStringLiteral("lines")).toArray()));
    qint64 storedWaiterUnits = 0, storedFairUnits = 0;
    // Account lines are split by codcli: a codcli that is a fair table's mesa goes to the fair
    // sum, any other to the waiters' sum.
    for (const Line &line : stored.lines)
        if (isAccount(line.nrofave))
            (fairTables.contains(line.codcli) ? storedFairUnits : storedWaiterUnits) += line.canven;
    // The two balance comparisons count as one case each.
    lines.checked += 2;
    if (storedWaiterUnits != waiterUnits)
        lines.fail(QStringLiteral("waiters' accounts hold %1 units, their orders sent %2")
                       .arg(storedWaiterUnits)
                       .arg(waiterUnits));
    if (storedFairUnits != fairUnits)
        lines.fail(QStringLiteral("fair accounts hold %1 units, their orders not handed over "
                                  "sent %2")
                       .arg(storedFairUnits)
                       .arg(fairUnits));

    AuditCheck unique{QStringLiteral("tracking numbers unique per series")};
    // The map holds only tipfave 17 numbers, so a count above one means the same number is on
    // several tickets.
    for (auto it = stored.ticketsByNumber.cbegin(); it != stored.ticketsByNumber.cend(); ++it) {
        ++unique.checked;
        if (*it > 1)
            unique.fail(QStringLiteral("%1 on %2 tickets").arg(it.key()).arg(*it));
    }

    AuditCheck openAccounts{QStringLiteral("no table with two open accounts")};
    QHash<QString, int> openOf;
    // Counts FACTESPERA headers per codcli; a codcli with two or more fails once, with its count.
    for (const Header &header : stored.headers)
        if (header.nrofave == u"FACTESPERA")
            ++openOf[header.codcli];
    for (auto it = openOf.cbegin(); it != openOf.cend(); ++it) {
        ++openAccounts.checked;
        if (*it > 1)
            openAccounts.fail(QStringLiteral("%1 has %2 open accounts").arg(it.key()).arg(*it));
    }

    AuditCheck fair{QStringLiteral("no fair table given to two customers at once")};
    QHash<QString, QString> customerOf; // fair table → the customer waiting for its order
    // Replays the log as table occupancy. A successful deliver or release frees a table, and a
    // successful kiosk order takes it for name/phone. The same customer ordering again passes. A
    // different customer fails and then takes the table over, so a third customer is compared with
    // the second.
    for (const DeviceEvent &event : logs.events) {
        const QString mesa = event.text("mesa");
        if ((event.ev == u"deliver" || event.ev == u"release") && event.ok())
            customerOf.remove(mesa);
        if (event.ev != u"order" || event.text("kind") != u"kiosk" || !event.ok())
            continue;
        ++fair.checked;
        const QJsonObject customer = event.data.value(QStringLiteral("customer")).toObject();
        const QString who = customer.value(QStringLiteral("name")).toString() + u'/' +
                            customer.value(QStringLiteral("phone")).toString();
        if (customerOf.contains(mesa) && customerOf.value(mesa) != who)
            fair.fail(QStringLiteral("%1 sold to %2 while %3 waited for an order")
                          .arg(mesa, who, customerOf.value(mesa)));
        customerOf.insert(mesa, who);
    }

    AuditCheck totals{QStringLiteral("header totals equal the sums of their lines")};
    struct Sums {
        qint64 units = 0;
        double amount = 0;
        double tax = 0;
        int lines = 0;
    };
    // Keyed by codcli and nrofave joined with '|', the same key the header loop builds.
    QHash<QString, Sums> sums; // "codcli|nrofave"
    for (const Line &line : stored.lines) {
        Sums &sum = sums[line.codcli + u'|' + line.nrofave];
        sum.units += line.canven;
        sum.amount += line.preven * double(line.canven);
        // Tax per line is price × quantity × ivaven percent: 2 units at 10.00 with ivaven 21 add
        // 4.20.
        sum.tax += line.preven * double(line.canven) * line.ivaven / 100.0;
        ++sum.lines;
    }
    for (const Header &header : stored.headers) {
        ++totals.checked;
        const Sums sum = sums.value(header.codcli + u'|' + header.nrofave);
        // Tolerance is half a cent per line plus one, for per-line rounding: 3 lines allow 0.02 in
        // net or tax. A header without lines has zero sums and 0.005 tolerance. The total must
        // equal net plus tax within 0.011.
        const double cents = 0.005 * (sum.lines + 1);
        if (header.totcanv != sum.units || std::abs(header.subtotv - sum.amount) > cents ||
            std::abs(header.totivav - sum.tax) > cents ||
            std::abs(header.mtoefe - header.subtotv - header.totivav) > 0.011)
            totals.fail(QStringLiteral("%1 %2: header %3 units, %4 net, %5 tax, %6 total; lines "
                                       "%7 units, %8 net, %9 tax")
                            .arg(header.codcli, header.nrofave)
                            .arg(header.totcanv)
                            .arg(header.subtotv, 0, 'f', 2)
                            .arg(header.totivav, 0, 'f', 2)
                            .arg(header.mtoefe, 0, 'f', 2)
                            .arg(sum.units)
                            .arg(sum.amount, 0, 'f', 2)
                            .arg(sum.tax, 0, 'f', 2));
    }

    AuditCheck transactions{QStringLiteral("no transaction left open")};
    for (int node = 0; node < servers.nodes(); ++node) {
        ++transactions.checked;
        // Each node is queried on its own, excluding this connection. Every other transaction
        // still listed is one anomaly, against one case per node.
        AdminConnection admin(servers.admin(node, 30));
        const QList<QStringList> open = admin.rows(QStringLiteral(
            "SELECT trx_mysql_thread_id, trx_state, trx_started FROM information_schema.INNODB_TRX "
            "WHERE trx_mysql_thread_id <> CONNECTION_ID()"));
        for (const QStringList &row : open)
            transactions.fail(QStringLiteral("node %1: thread %2 %3 since %4")
                                  .arg(node + 1)
                                  .arg(row[0], row[1], row[2]));
    }

    AuditCheck recovered{QStringLiteral("every device recovered (its floor polled after the last "
                                        "fault)")};
    // The latest end of all faults, injected or not. With no faults it is 0, and then any
    // successful poll counts.
    qint64 lastFault = 0;
    for (const Fault &fault : faults)
        lastFault = std::max(lastFault, fault.end);
    for (const Device &device : devices) {
        // Devices marked killed are left out of both the poll and exit checks.
        if (device.killed)
            continue;
        ++recovered.checked;
        bool polled = false;
        for (const DeviceEvent &event : logs.events)
            polled = polled || (event.dev == device.name && event.ev == u"poll" && event.ok() &&
                                event.t > lastFault);
        if (!polled)
            recovered.fail(
                QStringLiteral("%1 never polled its floor after the last fault").arg(device.name));
        // A device can fail twice here, for missing polls and for its exit, against one checked
        // case.
        if (device.exitCode != 0)
            recovered.fail(QStringLiteral("%1 ended badly (exit %2, signal %3)")
                               .arg(device.name)
                               .arg(device.exitCode)
                               .arg(device.exitSignal));
    }
    // Unreadable log lines add a single anomaly, however many there were.
    if (logs.unreadableLines > 0)
        recovered.fail(QStringLiteral("%1 unreadable log lines").arg(logs.unreadableLines));

    AuditCheck goOn{QStringLiteral("the others went on while a device froze holding the counter")};
    for (const Fault &fault : faults) {
        // Only freeze faults that actually happened are timed.
        if (fault.kind != u"device frozen" || !fault.injected)
            continue;
        ++goOn.checked;
        qint64 next = 0;
        // Takes the first successful order by another device after the freeze began, in log order.
        for (const DeviceEvent &event : logs.events)
            if (event.ev == u"order" && event.ok() && event.dev != fault.device &&
                event.t > fault.start) {
                next = event.t;
                break;
            }
        // The allowed gap is the idle transaction timeout plus 20 s. With a 30 s timeout, the next
        // order at 49.0 s passes and one at 51.0 s fails.
        const qint64 limit = qint64(TrialServers::idleTransactionTimeout) * 1000 + goOnMarginMs;
        if (!next || next - fault.start > limit)
            goOn.fail(next ? QStringLiteral("the next order came %1 s after the freeze")
                                 .arg(double(next - fault.start) / 1000.0, 0, 'f', 1)
                           : QStringLiteral("no order came after the freeze"));
    }

    // Audit::anomalies sums all checks in this list.
    return {
        {once, failures, unique, lines, openAccounts, fair, totals, transactions, recovered, goOn}};
}

/*
 * Formats trial results as plain text for the console. report() renders each TrialResult through
 * one(), which prints its counts, its latency percentiles, each fault with its recovery times, and
 * the audit's checks. With exactly two results, sideBySide() then compares their percentiles as
 * ratios. Every latency figure goes through percentile(), which sorts its own copy, so the result
 * lists are left untouched.
 */
#include "trial_report.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {

// Two decimals below 10 ms and one above, so 3.456 gives "3.46 ms" and 12.34 gives "12.3 ms".
QString ms(double value) {
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

// A negative time is the -1 that Recovery uses for never; otherwise seconds with one decimal, so
// 1500 gives "1.5 s".
QString duration(qint64 milliseconds) {
    return milliseconds < 0
               ? QStringLiteral("never")
               : QString::number(double(milliseconds) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

QString latencies(const QList<double> &values) {
    return QStringLiteral("p50 %1  p95 %2  p99 %3  (%4 samples)")
        .arg(ms(percentile(values, 50)), ms(percentile(values, 95)), ms(percentile(values, 99)))
        .arg(values.size());
}

QString one(const TrialResult &result) {
    QStringList out;
    out << QStringLiteral("== %1: %2 s of work, %3 devices ==")
               .arg(result.label)
               .arg(result.seconds)
               .arg(result.devices);
    out << QStringLiteral("orders told sent     %1 (%2 lines, %3 units); attempts told failed %4; "
                          "accounts billed by the till %5")
               .arg(result.orders)
               .arg(result.lines)
               .arg(result.units)
               .arg(result.failedAttempts)
               .arg(result.billed);
    out << QStringLiteral("send an order        ") + latencies(result.orderMs);
    out << QStringLiteral("floor poll           ") + latencies(result.pollMs) +
               QStringLiteral("; %1 of %2 polls failed").arg(result.failedPolls).arg(result.polls);
    out << QStringLiteral("one commit, alone    ") + latencies(result.commitMs);
    out << QStringLiteral("faults injected      %1").arg(result.recoveries.size());
    // Fault times are printed as offsets from the first recovery's fault start, or from 0 when
    // there are none; runTrial sorts the faults by start, so the offsets are not negative.
    const qint64 first = result.recoveries.isEmpty() ? 0 : result.recoveries.first().fault.start;
    // The -8 width left-justifies the offset in eight characters. The second arg() fills %2 to %6
    // in one pass, with the marker for a fault that was not injected placed directly after the
    // kind.
    for (const Recovery &recovery : result.recoveries)
        out << QStringLiteral("  +%1  %2%3: %4; floors back %5, next order %6")
                   .arg(duration(recovery.fault.start - first), -8)
                   .arg(recovery.fault.kind,
                        recovery.fault.injected ? QString() : QStringLiteral(" (not injected)"),
                        recovery.fault.detail, duration(recovery.floorsBackMs),
                        duration(recovery.ordersBackMs));
    out << QStringLiteral("audit");
    for (const AuditCheck &check : result.audit.checks) {
        out << QStringLiteral("  %1 anomalies  %2 (%3 checked)")
                   .arg(check.anomalies, 4)
                   .arg(check.name)
                   .arg(check.checked);
        for (const QString &example : check.examples)
            out << QStringLiteral("        - ") + example;
    }
    return out.join(u'\n');
}

QString sideBySide(const TrialResult &single, const TrialResult &cluster) {
    // The name is left-justified in 24 characters and both values are right-aligned in 22, so the
    // rows form columns.
    const auto row = [](const QString &name, const QString &a, const QString &b,
                        const QString &ratio = {}) {
        return QStringLiteral("%1 %2 %3  %4").arg(name, -24).arg(a, 22).arg(b, 22).arg(ratio);
    };
    // The ratio is the second value over the first: 2 ms and 5 ms give "×2.50". It stays empty
    // when the first is zero, which is also what percentile() returns when there are no samples.
    const auto ratio = [](double a, double b) {
        return a > 0 ? QStringLiteral("×%1").arg(b / a, 0, 'f', 2) : QString();
    };
    QStringList out;
    out << QStringLiteral("== side by side ==");
    out << row(QString(), single.label, cluster.label, QStringLiteral("cluster / single"));
    out << row(QStringLiteral("orders told sent"), QString::number(single.orders),
               QString::number(cluster.orders));
    out << row(QStringLiteral("attempts told failed"), QString::number(single.failedAttempts),
               QString::number(cluster.failedAttempts));
    for (const double p : {50.0, 95.0, 99.0}) {
        const double a = percentile(single.orderMs, p), b = percentile(cluster.orderMs, p);
        out << row(QStringLiteral("send an order p%1").arg(p), ms(a), ms(b), ratio(a, b));
    }
    for (const double p : {50.0, 95.0, 99.0}) {
        const double a = percentile(single.pollMs, p), b = percentile(cluster.pollMs, p);
        out << row(QStringLiteral("floor poll p%1").arg(p), ms(a), ms(b), ratio(a, b));
    }
    for (const double p : {50.0, 95.0}) {
        const double a = percentile(single.commitMs, p), b = percentile(cluster.commitMs, p);
        out << row(QStringLiteral("one commit, alone p%1").arg(p), ms(a), ms(b), ratio(a, b));
    }
    out << row(QStringLiteral("audit anomalies"), QString::number(single.audit.anomalies()),
               QString::number(cluster.audit.anomalies()));
    return out.join(u'\n');
}

} // namespace

// Nearest rank: after sorting, the value at index ceil(p% of n) minus one. With ten values, p95
// gives rank 10 (the largest) and p50 gives rank 5; the clamp keeps p = 0 at the smallest.
double percentile(QList<double> values, double p) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto rank = qsizetype(std::ceil(p / 100.0 * double(values.size())));
    return values.at(std::clamp<qsizetype>(rank - 1, 0, values.size() - 1));
}

QString report(const QList<TrialResult> &results) {
    QStringList parts;
    for (const TrialResult &result : results)
        parts << one(result);
    // Only a pair is compared, the first result against the last, so the ratio column is last over
    // first.
    if (results.size() == 2)
        parts << sideBySide(results.first(), results.last());
    // Parts are separated by a blank line, and the whole text ends with a newline.
    return parts.join(QStringLiteral("\n\n")) + u'\n';
}

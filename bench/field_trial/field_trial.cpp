// The field trial: a restaurant's busy hour with faults, on one server and on a three-node
// cluster. Separate device processes drive the program's screens headless while the trial
// kills connections, stops a server, holds and deadlocks the ticket counter and freezes a
// device in the middle of an order; at the end it audits the database against what every
// device was told. Exit status 0 only when every audit check found nothing.

#include "trial_report.h"
#include "trial_run.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <stdexcept>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // A device that dies while the trial writes to it must not end the trial.
    std::signal(SIGPIPE, SIG_IGN);
    TrialOptions options;
    try {
        options = TrialOptions::parse(app.arguments());
    } catch (const std::invalid_argument &usage) {
        std::fprintf(stderr, "%s\n", usage.what());
        return 2;
    }
    QList<TrialResult> results;
    try {
        if (options.single)
            results << runTrial(options, TrialServers::Kind::Single);
        if (options.cluster)
            results << runTrial(options, TrialServers::Kind::Cluster);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "field-trial: %s\n", error.what());
        return 1;
    }
    std::printf("\n%s", qPrintable(report(results)));
    int anomalies = 0;
    for (const TrialResult &result : results)
        anomalies += result.audit.anomalies() + (result.orders == 0 ? 1 : 0);
    return anomalies == 0 ? 0 : 1;
}

/*
 * Turns the command line into TrialOptions. On any problem it throws std::invalid_argument
 * carrying the help or error text, which main prints before exiting with status 2. Numbers must
 * parse and lie within fixed ranges, --only narrows the run to one kind of trial, and the work,
 * source and device paths are required.
 */
#include "trial_options.h"

#include <QCommandLineParser>
#include <stdexcept>

TrialOptions TrialOptions::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Several devices of a restaurant at work while faults are injected; "
                       "prints the trial's figures and the audit of the database."));
    const QCommandLineOption duration(QStringLiteral("duration"),
                                      QStringLiteral("Seconds of work per trial (default 600)."),
                                      QStringLiteral("seconds"), QStringLiteral("600"));
    const QCommandLineOption waiters(QStringLiteral("waiters"),
                                     QStringLiteral("Waiter devices, 2 to 6 (default 3)."),
                                     QStringLiteral("count"), QStringLiteral("3"));
    const QCommandLineOption only(QStringLiteral("only"),
                                  QStringLiteral("Run one trial only: single or cluster."),
                                  QStringLiteral("which"));
    const QCommandLineOption work(QStringLiteral("work-dir"),
                                  QStringLiteral("Directory for servers, profiles and logs."),
                                  QStringLiteral("dir"));
    const QCommandLineOption port(QStringLiteral("base-port"),
                                  QStringLiteral("Port of the single server; the cluster uses "
                                                 "the next ten and more."),
                                  QStringLiteral("port"));
    const QCommandLineOption source(QStringLiteral("source-dir"), QStringLiteral("The repository."),
                                    QStringLiteral("dir"));
    const QCommandLineOption device(QStringLiteral("device-program"),
                                    QStringLiteral("The device program."), QStringLiteral("file"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Seed of the devices' choices (default 1)."),
                                  QStringLiteral("number"), QStringLiteral("1"));
    parser.addOptions({duration, waiters, only, work, port, source, device, seed});
    parser.addHelpOption();
    // Unknown options and missing values throw the parser's error text. --help also throws, with
    // the help text, so asking for help ends like a usage error.
    if (!parser.parse(arguments))
        throw std::invalid_argument(parser.errorText().toStdString());
    if (parser.isSet(QStringLiteral("help")))
        throw std::invalid_argument(parser.helpText().toStdString());

    TrialOptions options;
    bool ok = true;
    // Reads an option as an int within [low, high]. A bad or out-of-range value clears ok and
    // returns low so the other options are still read, and all problems end in one throw below.
    // For example, --waiters 7 gives 2 with ok false.
    const auto number = [&](const QCommandLineOption &option, int low, int high) {
        bool parsed = false;
        const int value = parser.value(option).toInt(&parsed);
        if (!parsed || value < low || value > high) {
            ok = false;
            return low;
        }
        return value;
    };
    options.durationSeconds = number(duration, 30, 24 * 3600);
    options.waiters = number(waiters, 2, 6);
    // --base-port has no default, so without it the empty value fails to parse and the options are
    // rejected.
    options.basePort = number(port, 1024, 65000);
    // The upper bound of a billion fits both int and quint32, so the cast never wraps.
    options.seed = quint32(number(seed, 0, 1'000'000'000));
    // Without --only, single and cluster stay as TrialOptions sets them. Any value other than
    // single or cluster is rejected.
    const QString which = parser.value(only);
    if (which == u"single")
        options.cluster = false;
    else if (which == u"cluster")
        options.single = false;
    else if (!which.isEmpty())
        ok = false;
    options.workDir = parser.value(work);
    options.sourceDir = parser.value(source);
    options.deviceProgram = parser.value(device);
    // Every failure throws the whole help text, without naming the option that was wrong.
    if (!ok || options.workDir.isEmpty() || options.sourceDir.isEmpty() ||
        options.deviceProgram.isEmpty())
        throw std::invalid_argument(parser.helpText().toStdString());
    return options;
}

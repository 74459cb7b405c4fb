/*
 * Runs one trial's database servers by calling the repository's scripts/db as a child process for
 * each action. The constructor fixes a directory under the work directory and a random
 * administrator password. start() wipes that directory, starts one server or a cluster, then
 * creates the administrator and the database, loads the schema and data, and adds the trial's own
 * table, all through the first node. takeDown() and bringBack() stop and restart the server or one
 * node, and _running lets stop(), which the destructor also calls, act once per start.
 */
#include "trial_servers.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <stdexcept>

namespace {

// Cluster node n listens on basePort + 10 + n, so with basePort 3300 the nodes take 3310 to 3312,
// apart from the single server's 3300.
constexpr int clusterPortOffset = 10;
// The same number goes to node-kill and node-start, so the node that comes back is the one that
// was killed.
constexpr int downNode = 2; // the cluster node killed during the trial

QString randomSecret() {
    QString secret;
    for (int i = 0; i < 4; ++i)
        secret += QString::number(QRandomGenerator::system()->generate64(), 36);
    return secret;
}

} // namespace

TrialServers::TrialServers(const TrialOptions &options, Kind kind)
    : _options(options)
    , _kind(kind)
    , _dir(QDir(options.workDir)
               .filePath(kind == Kind::Cluster ? QStringLiteral("cluster")
                                               : QStringLiteral("single")))
    , _adminPassword(randomSecret()) {}

// stop() may throw from scripts/db, and an exception leaving a destructor would end the program,
// so it is swallowed here.
TrialServers::~TrialServers() {
    try {
        stop();
    } catch (const std::exception &) {
        // Nothing more can be done on the way out; the next start empties the directories.
    }
}

QString TrialServers::label() const {
    return _kind == Kind::Cluster ? QStringLiteral("3-node Galera cluster")
                                  : QStringLiteral("single server");
}

QString TrialServers::dataDir(int node) const {
    return _kind == Kind::Cluster ? QDir(_dir).filePath(QStringLiteral("node%1").arg(node + 1))
                                  : QDir(_dir).filePath(QStringLiteral("data"));
}

int TrialServers::portOf(int node) const {
    return _kind == Kind::Cluster ? _options.basePort + clusterPortOffset + node
                                  : _options.basePort;
}

// Throws with the script's output when the script cannot start, crashes or exits nonzero; stdout
// and stderr are merged so that this message carries both.
void TrialServers::db(const QStringList &arguments, const QByteArray &input) const {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DB_SERVER_OPTIONS"),
                       QStringLiteral("--idle-transaction-timeout=%1").arg(idleTransactionTimeout));
    // scripts/db always keeps an application account; the trial's devices have their own.
    environment.insert(QStringLiteral("DB_APP_USER"), QStringLiteral("trial_app"));
    // The application account's password is the administrator's with a suffix, so the two never
    // match.
    environment.insert(QStringLiteral("DB_APP_PASSWORD"), _adminPassword + QStringLiteral("a"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QDir(_options.sourceDir).filePath(QStringLiteral("scripts/db")), arguments);
    if (!process.waitForStarted())
        throw std::runtime_error("scripts/db cannot be run");
    // Input goes to the script's stdin. The write channel is closed even without input, so the
    // script reads end of file instead of waiting.
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(300'000);
    const QByteArray output = process.readAll();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error(
            ("scripts/db " + arguments.join(QLatin1Char(' ')) + " failed:\n").toStdString() +
            output.toStdString());
}

void TrialServers::start() {
    // A server left running by an earlier trial that was cut short would hold the ports.
    _running = QDir(_dir).exists();
    try {
        stop();
    } catch (const std::exception &) {
        // Nothing was running there.
    }
    QDir(_dir).removeRecursively();
    QDir().mkpath(_dir);
    // Marked running before the start command, so a start that fails halfway is still stopped by
    // the destructor.
    _running = true;
    if (_kind == Kind::Cluster)
        db({QStringLiteral("cluster-start"), _dir, QString::number(portOf(0)),
            QString::number(clusterNodes)});
    else
        db({QStringLiteral("start"), dataDir(0), QString::number(portOf(0))});

    // DDL and accounts made on the first node reach the others through the cluster.
    const QString administrator = QStringLiteral("'trial_admin'@'127.0.0.1'");
    // The administrator is created through scripts/db's own sql access because no trial account
    // exists yet; its password is quoted by AdminConnection.
    db({QStringLiteral("sql"), dataDir(0)},
       QStringLiteral("CREATE USER %1 IDENTIFIED BY %2;\nGRANT ALL PRIVILEGES ON *.* TO %1 WITH "
                      "GRANT OPTION;\n"
                      "CREATE DATABASE %3 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;\n")
           .arg(administrator, AdminConnection::quoted(_adminPassword), database)
           .toUtf8());
    const QDir source(_options.sourceDir);
    db({QStringLiteral("load"), dataDir(0), database,
        source.filePath(QStringLiteral("sql/erp_schema.sql")),
        source.filePath(QStringLiteral("bench/field_trial/device/trial_data.sql"))});
    // The trial's own rows, out of the restaurant's database: a transaction that updates them
    // outweighs any device's in a deadlock.
    AdminConnection(admin(0)).exec(QStringLiteral(
        "CREATE DATABASE trial; CREATE TABLE trial.ballast (id INT PRIMARY KEY, n INT NOT NULL) "
        "ENGINE=InnoDB; INSERT INTO trial.ballast SELECT seq, 0 FROM seq_1_to_2000"));
}

void TrialServers::stop() {
    // Cleared before the command, so a stop that throws is not tried again by the destructor.
    if (!_running)
        return;
    _running = false;
    if (_kind == Kind::Cluster)
        db({QStringLiteral("cluster-stop"), _dir});
    else
        db({QStringLiteral("stop"), dataDir(0)});
}

QString TrialServers::hostSetting(int device) const {
    if (_kind == Kind::Single)
        return QStringLiteral("127.0.0.1:%1").arg(portOf(0));
    QStringList hosts;
    for (int i = 0; i < clusterNodes; ++i)
        hosts << QStringLiteral("127.0.0.1:%1").arg(portOf((device + i) % clusterNodes));
    return hosts.join(QStringLiteral(", "));
}

AdminAccount TrialServers::admin(int node, int readTimeout) const {
    return {.host = QStringLiteral("127.0.0.1"),
            .port = portOf(node),
            .user = QStringLiteral("trial_admin"),
            .password = _adminPassword,
            .database = database,
            .readTimeout = readTimeout};
}

void TrialServers::createDeviceAccount(const QString &user, const QString &password) {
    AdminConnection connection(admin(0));
    const QString account = QStringLiteral("%1@'127.0.0.1'").arg(AdminConnection::quoted(user));
    connection.exec(
        QStringLiteral("CREATE USER %1 IDENTIFIED BY %2; GRANT SELECT, INSERT, UPDATE, DELETE ON "
                       "%3.* TO %1; GRANT SELECT ON zolmarf.* TO %1")
            .arg(account, AdminConnection::quoted(password), database));
}

QString TrialServers::takeDown() {
    if (_kind == Kind::Cluster) {
        db({QStringLiteral("node-kill"), _dir, QString::number(downNode)});
        return QStringLiteral("node %1 killed (SIGKILL)").arg(downNode);
    }
    // The single server is stopped through its data directory. bringBack() restarts it on the same
    // directory and port, so its data survive.
    db({QStringLiteral("stop"), dataDir(0)});
    return QStringLiteral("server stopped");
}

QString TrialServers::bringBack() {
    if (_kind == Kind::Cluster) {
        db({QStringLiteral("node-start"), _dir, QString::number(downNode)});
        return QStringLiteral("node %1 rejoined and synced").arg(downNode);
    }
    db({QStringLiteral("start"), dataDir(0), QString::number(portOf(0))});
    return QStringLiteral("server started");
}

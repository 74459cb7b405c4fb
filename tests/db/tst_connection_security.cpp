/*
 * Checks how MySqlConnection protects its link to the database. It covers certificate checks by
 * authority file or SHA-256 pin, refusal of login methods that would expose the password, refusal
 * of a server without TLS, and installation settings reaching the connections of MySqlService.
 * initTestCase makes two certificates, writes installation.env and points an environment variable
 * at it, then starts a private mariadbd on a free port and waits until a plain connection
 * succeeds; cleanupTestCase stops that server. Login methods are tested against FakeMySqlServer,
 * and the server without TLS is TestDatabase.
 */
#include "core/app_error.h"
#include "core/credential_store.h"
#include "core/preference_store.h"
#include "db/mysql_connection.h"
#include "support/diagnostics_capture.h"
#include "support/fake_mysql_server.h"
#include "support/mysql_service_probe.h"
#include "support/test_certificate.h"
#include "support/test_database.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <csignal>
#include <optional>
#include <sys/prctl.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {
// Prefix shared by TLS refusals; rows add the detail expected after it.
const QString refusedTls =
    QStringLiteral("No se pudo establecer una conexión cifrada y verificada con el servidor (");
} // namespace

// What protects the database link: the login methods the client accepts, and TLS, against a
// MariaDB server of this test's own that offers TLS with a certificate made for it (its data
// directory is empty and temporary, and it lets anybody in: only the link is under test).
class TestConnectionSecurity : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::optional<TestCertificate> server;
    // A second certificate for the same address, used as the wrong authority or the wrong pin.
    std::optional<TestCertificate> other;
    QProcess mariadbd;
    // Chosen by freePort() before mariadbd starts and passed to it as --port.
    int tlsPort = 0;

    // Any user and password work because the server runs with --skip-grant-tables.
    ConnectionSettings tlsServer(const QString &host = QStringLiteral("127.0.0.1")) const {
        ConnectionSettings settings;
        settings.host = host;
        settings.port = tlsPort;
        settings.user = QStringLiteral("cualquiera");
        settings.password = QStringLiteral("no-importa");
        settings.timeout = 5s;
        settings.tls = true;
        return settings;
    }

    // Readiness probe: true once the server accepts a connection without TLS. Any AppError counts
    // as not ready yet.
    bool tlsServerAnswers() const {
        ConnectionSettings plain = tlsServer();
        plain.tls = false;
        try {
            MySqlConnection::open(plain);
            return true;
        } catch (const AppError &) {
            return false;
        }
    }

    // The authority or fingerprint a test row names.
    QString resolve(const QString &name) const {
        if (name == QStringLiteral("server"))
            return server->certificateFile;
        if (name == QStringLiteral("other"))
            return other->certificateFile;
        if (name == QStringLiteral("server pin"))
            return server->fingerprint();
        // The same fingerprint without colons and in lower case, to check that a pin is accepted
        // in that form too.
        if (name == QStringLiteral("server pin, plain"))
            return server->fingerprint().remove(QLatin1Char(':')).toLower();
        if (name == QStringLiteral("other pin"))
            return other->fingerprint();
        // Other names pass through unchanged, so "" means no authority or pin and
        // "/nonexistent/ca.pem" is used as a path.
        return name;
    }

    // Listening without a port lets the system pick a free one. The listener closes when probe
    // goes out of scope, which leaves the number free for mariadbd.
    static int freePort() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        server = TestCertificate::make(dir.path(), QStringLiteral("servidor"),
                                       QStringLiteral("IP:127.0.0.1"));
        other = TestCertificate::make(dir.path(), QStringLiteral("otro"),
                                      QStringLiteral("IP:127.0.0.1"));

        // The installation that the service test below reads (once per process).
        QFile installation(dir.filePath(QStringLiteral("installation.env")));
        QVERIFY(installation.open(QIODevice::WriteOnly));
        // The authority is named relative to installation.env, so it is found as the servidor.pem
        // written beside it.
        installation.write("DB_TLS=required\nDB_TLS_CA=servidor.pem\n");
        installation.close();
        // The installation file is read once per process, so it is written here, before any slot
        // creates the service.
        qputenv("RESTAURANTE_INSTALLATION_FILE", installation.fileName().toLocal8Bit());

        const QString data = dir.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(data));
        tlsPort = freePort();
        // mariadbd lives in /usr/sbin, not on the PATH of ordinary users.
        mariadbd.setProgram(QStandardPaths::findExecutable(
            QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")}));
        // --no-defaults ignores any system option files. The socket, pid file and log go into the
        // temporary directory, --skip-grant-tables admits any user, and the small InnoDB sizes
        // keep the start quick.
        QStringList arguments{
            QStringLiteral("--no-defaults"),
            QStringLiteral("--datadir=") + data,
            QStringLiteral("--socket=") + dir.filePath(QStringLiteral("mysqld.sock")),
            QStringLiteral("--pid-file=") + dir.filePath(QStringLiteral("mysqld.pid")),
            QStringLiteral("--log-error=") + dir.filePath(QStringLiteral("error.log")),
            QStringLiteral("--port=%1").arg(tlsPort),
            QStringLiteral("--bind-address=127.0.0.1"),
            QStringLiteral("--skip-grant-tables"),
            QStringLiteral("--skip-name-resolve"),
            QStringLiteral("--skip-log-bin"),
            QStringLiteral("--innodb-buffer-pool-size=8M"),
            QStringLiteral("--innodb-log-file-size=4M"),
            QStringLiteral("--innodb-flush-log-at-trx-commit=0"),
            QStringLiteral("--ssl-cert=") + server->certificateFile,
            QStringLiteral("--ssl-key=") + server->keyFile};
        if (geteuid() == 0) // mariadbd refuses to run as root unless told to
            arguments << QStringLiteral("--user=root");
        mariadbd.setArguments(arguments);
        // Should this test die before its clean-up, the server goes with it.
        mariadbd.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        mariadbd.start();
        QVERIFY2(mariadbd.waitForStarted(), qPrintable(mariadbd.errorString()));
        // Waits up to 30 s, stopping early if the process exits. In that case the check below
        // fails and shows the last 2000 bytes of error.log.
        QTRY_VERIFY_WITH_TIMEOUT(tlsServerAnswers() || mariadbd.state() != QProcess::Running,
                                 30000);
        QFile log(dir.filePath(QStringLiteral("error.log")));
        QVERIFY2(mariadbd.state() == QProcess::Running,
                 log.open(QIODevice::ReadOnly) ? log.readAll().right(2000).constData() : "");

        ConnectionSettings plain = tlsServer();
        plain.tls = false;
        // "tienda" is the database that installationSettingsReachTheConnections names in
        // mysql_db_restaurante.
        MySqlConnection::open(plain)->execute(QStringLiteral("CREATE DATABASE tienda"));
    }

    void cleanupTestCase() {
        mariadbd.terminate();
        // Falls back to kill if the server has not stopped within 30 s.
        if (!mariadbd.waitForFinished(30000))
            mariadbd.kill();
    }

    void verification_data() {
        QTest::addColumn<QString>("authority");
        QTest::addColumn<QString>("fingerprint");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("refusal"); // start of the message; empty: accepted

        const QString notVerified = refusedTls + QStringLiteral("TLS/SSL error: ");
        QTest::newRow("authority, certificate naming the host") << "server"
                                                                << ""
                                                                << "127.0.0.1"
                                                                << "";
        QTest::newRow("authority, certificate naming another host") << "server"
                                                                    << ""
                                                                    << "localhost" << notVerified;
        QTest::newRow("another authority") << "other"
                                           << ""
                                           << "127.0.0.1" << notVerified;
        // An empty authority leaves verification to the system's authorities, and none of them
        // signed the test certificate.
        QTest::newRow("the system's authorities") << ""
                                                  << ""
                                                  << "127.0.0.1" << notVerified;
        QTest::newRow("pinned certificate") << ""
                                            << "server pin"
                                            << "127.0.0.1"
                                            << "";
        // A pinned certificate stands for itself, whatever name the host is reached by.
        QTest::newRow("pinned certificate, plain hex") << ""
                                                       << "server pin, plain"
                                                       << "localhost"
                                                       << "";
        QTest::newRow("another certificate pinned")
            << ""
            << "other pin"
            << "127.0.0.1"
            << refusedTls + QStringLiteral("la huella del certificado del servidor no coincide");
        QTest::newRow("authority and pin") << "server"
                                           << "server pin"
                                           << "127.0.0.1"
                                           << "";
        // An authority and a pin must both pass: the right authority does not save a wrong pin.
        // Only the common prefix is checked here.
        QTest::newRow("authority, another certificate pinned") << "server"
                                                               << "other pin"
                                                               << "127.0.0.1" << refusedTls;
        // Too short to be a SHA-256 fingerprint. The expected message lacks the refusedTls prefix.
        QTest::newRow("fingerprint that is none")
            << ""
            << "AB:CD"
            << "127.0.0.1"
            << "DB_TLS_FINGERPRINT no es una huella SHA-256 válida";
        // An unreadable authority file is a refusal, not a fallback to the system's authorities.
        QTest::newRow("authority file missing")
            << "/nonexistent/ca.pem"
            << ""
            << "127.0.0.1" << refusedTls + QStringLiteral("no se puede leer DB_TLS_CA");
    }

    void verification() {
        QFETCH(QString, authority);
        QFETCH(QString, fingerprint);
        QFETCH(QString, host);
        QFETCH(QString, refusal);
        ConnectionSettings settings = tlsServer(host);
        settings.tlsCa = resolve(authority);
        settings.tlsFingerprint = resolve(fingerprint);
        try {
            const auto connection = MySqlConnection::open(settings);
            // When a refusal was expected, a successful open fails here.
            QVERIFY2(refusal.isEmpty(), "the connection should have been refused");
            // A non-empty Ssl_cipher in the second column shows the session itself is encrypted.
            const Row cipher =
                connection->execute(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"))
                    .rows.first();
            QVERIFY(!cipher[1].toText().isEmpty());
        } catch (const AppError &error) {
            // When no refusal was expected, any AppError fails here, because refusal is empty.
            QVERIFY2(!refusal.isEmpty() && error.message().startsWith(refusal),
                     qPrintable(error.message()));
        }
    }

    // Each row names the login method the fake server switches to, whether the link uses TLS, and
    // whether the client should reply. Only ed25519, and caching_sha2_password inside verified
    // TLS, get a reply.
    void passwordNeverLeavesUnprotected_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("answered"); // the client logs in by the method asked for

        QTest::newRow("clear text") << QByteArray("mysql_clear_password") << false << false;
        QTest::newRow("clear text inside TLS")
            << QByteArray("mysql_clear_password") << true << false;
        QTest::newRow("PAM dialog") << QByteArray("dialog") << false << false;
        // These send the password itself when the server asks for a full login.
        QTest::newRow("SHA-256 cache without TLS")
            << QByteArray("caching_sha2_password") << false << false;
        QTest::newRow("SHA-256 without TLS") << QByteArray("sha256_password") << false << false;
        QTest::newRow("SHA-256 cache inside verified TLS")
            << QByteArray("caching_sha2_password") << true << true;
        QTest::newRow("ed25519") << QByteArray("client_ed25519") << false << true;
    }

    // A server (or whoever stands in its place) asks the client to log in by another method.
    void passwordNeverLeavesUnprotected() {
        QFETCH(QByteArray, method);
        QFETCH(bool, tls);
        QFETCH(bool, answered);
        QTemporaryDir dir;
        std::optional<TestCertificate> certificate;
        if (tls)
            certificate = TestCertificate::make(dir.path(), QStringLiteral("servidor"),
                                                QStringLiteral("IP:127.0.0.1"));
        FakeMySqlServer server(method, certificate);
        ConnectionSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server.serverPort();
        settings.user = QStringLiteral("cajero");
        settings.password = QStringLiteral("clave-secreta-9");
        settings.timeout = 5s;
        settings.tls = tls;
        if (certificate)
            settings.tlsCa = certificate->certificateFile;

        // The login runs on another thread. Meanwhile QTRY_VERIFY_WITH_TIMEOUT keeps this thread's
        // events going for up to 10 s.
        QFuture<void> login = QtConcurrent::run([settings] { MySqlConnection::open(settings); });
        QTRY_VERIFY_WITH_TIMEOUT(login.isFinished(), 10000);
        const QString failure = failureOf(login);
        // Whatever the method, the password's bytes must not appear in anything the server
        // received.
        QVERIFY(!server.received().contains(settings.password.toUtf8()));
        // An empty answer to the switch means the client never replied to the requested method.
        QCOMPARE(!server.answerToSwitch().isEmpty(), answered);
        if (!answered)
            QVERIFY2(failure.startsWith(QStringLiteral(
                         "El servidor pidió un método de acceso que expondría la contraseña")),
                     qPrintable(failure));
    }

    void serverWithoutTlsIsRefused_data() {
        QTest::addColumn<QString>("authority");
        QTest::addColumn<QString>("fingerprint");
        QTest::newRow("verified by an authority") << "server"
                                                  << "";
        QTest::newRow("verified by a pin") << ""
                                           << "server pin";
    }

    // The private test server offers no TLS.
    void serverWithoutTlsIsRefused() {
        QFETCH(QString, authority);
        QFETCH(QString, fingerprint);
        const TestDatabase db;
        // TestDatabase's server offers no TLS, so asking for TLS must fail whether trust comes
        // from an authority or a pin.
        ConnectionSettings settings = db.settings();
        settings.tls = true;
        settings.tlsCa = resolve(authority);
        settings.tlsFingerprint = resolve(fingerprint);
        try {
            MySqlConnection::open(settings);
            QFAIL("a server without TLS should be refused");
        } catch (const AppError &error) {
            QVERIFY2(error.message().startsWith(refusedTls), qPrintable(error.message()));
            // The same code appears at the end of the service's message below, as "(Código:
            // 2026)".
            QCOMPARE(error.code(), 2026);
        }
    }

    // installation.env (written above) asks for TLS verified by servidor.pem beside it.
    void installationSettingsReachTheConnections() {
        const DiagnosticsCapture console;
        // Points the shared preferences at the private server, and stores the password through
        // CredentialStore.
        auto &preferences = PreferenceStore::instance();
        preferences.setString(QStringLiteral("mysql_host"), QStringLiteral("127.0.0.1"));
        preferences.setInt(QStringLiteral("mysql_port"), tlsPort);
        preferences.setString(QStringLiteral("mysql_user"), QStringLiteral("cualquiera"));
        preferences.setString(QStringLiteral("mysql_db_restaurante"), QStringLiteral("tienda"));
        CredentialStore::instance().write(QStringLiteral("mysql_password"),
                                          QStringLiteral("no-importa"));
        const auto service = MySqlService::create();
        // The service must finish initializing before a connection is taken from it.
        await(service->initialized());

        // The connection comes through the service, with the installation's TLS settings applied,
        // and its session must report a cipher.
        const auto connection = MySqlServiceProbe::acquire(*service);
        QVERIFY(!connection->execute(QStringLiteral("SHOW SESSION STATUS LIKE 'Ssl_cipher'"))
                     .rows.first()[1]
                     .toText()
                     .isEmpty());
        MySqlServiceProbe::release(*service, connection);

        // Emptying the pools makes the next acquire open a new connection with the changed host
        // instead of reusing the verified one.
        TestDatabase::emptyPools();
        preferences.setString(QStringLiteral("mysql_host"), QStringLiteral("localhost"));
        try {
            MySqlServiceProbe::acquire(*service);
            QFAIL("a certificate that does not name the host should be refused");
        } catch (const AppError &error) {
            // The service passes the refusal on inside its own message, with a debug prefix and
            // the error code at the end.
            QVERIFY2(
                error.message().startsWith(QStringLiteral("DEBUG: Error MySQL: ") + refusedTls) &&
                    error.message().endsWith(QStringLiteral("(Código: 2026)")),
                qPrintable(error.message()));
        }
        // Lets background work on pooled connections finish before the pools are emptied again.
        MySqlServiceProbe::waitForBackgroundWork();
        TestDatabase::emptyPools();
    }
};

QTEST_GUILESS_MAIN(TestConnectionSecurity)
#include "tst_connection_security.moc"

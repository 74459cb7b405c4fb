// The credential store against a real Secret Service (a GNOME keyring in a session bus of the
// test's own, see tests/support/with_keyring.sh).

#include "core/app_error.h"
#include "core/credential_store.h"
#include "core/preference_store.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <csignal>

class TestCredentialKeyring : public QObject {
    Q_OBJECT

    QString fallbackFile() const {
        return QDir(PreferenceStore::instance().directory())
            .filePath(QStringLiteral("credentials.json"));
    }
    void writeFallbackFile(const QJsonObject &secrets) {
        QDir().mkpath(PreferenceStore::instance().directory());
        QFile file(fallbackFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(secrets).toJson());
    }
    QJsonObject fallbackSecrets() {
        QFile file(fallbackFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

private slots:
    void initTestCase() {
        // The daemon may still be taking its name on the bus when the test starts.
        QTRY_VERIFY2(QDBusConnection::sessionBus().interface()->isServiceRegistered(
                         QStringLiteral("org.freedesktop.secrets")),
                     "no Secret Service: run through with_keyring.sh");
        QDir(PreferenceStore::instance().directory()).removeRecursively();
    }

    // A device that once had no keychain left its secrets in the file: one saved to the
    // keychain leaves the file, and an emptied file goes.
    void savingToTheKeychainLeavesTheFile() {
        writeFallbackFile({{QStringLiteral("mysql_password"), QStringLiteral("viejo")},
                           {QStringLiteral("otro"), QStringLiteral("x")}});
        auto &store = CredentialStore::instance();
        store.write(QStringLiteral("mysql_password"), QStringLiteral("nuevo ñ"));
        QCOMPARE(fallbackSecrets(), (QJsonObject{{QStringLiteral("otro"), QStringLiteral("x")}}));
        store.write(QStringLiteral("otro"), QStringLiteral("y"));
        QVERIFY(!QFile::exists(fallbackFile()));
        QCOMPARE(store.read(QStringLiteral("mysql_password")), QStringLiteral("nuevo ñ"));
    }

    // Once the keychain has answered, its failure (here: it stopped) is an error: the secret
    // never lands in the plain file instead.
    void keychainFailureIsAnErrorNotAFileFallback() {
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        const uint daemon = bus->servicePid(QStringLiteral("org.freedesktop.secrets")).value();
        QVERIFY(daemon > 0);
        QCOMPARE(::kill(pid_t(daemon), SIGTERM), 0);
        QTRY_VERIFY(!bus->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")));

        auto &store = CredentialStore::instance();
        QVERIFY_THROWS_EXCEPTION(
            AppError, store.write(QStringLiteral("mysql_password"), QStringLiteral("otra")));
        QVERIFY_THROWS_EXCEPTION(AppError, store.read(QStringLiteral("never_written")));
        QVERIFY(!QFile::exists(fallbackFile()));
    }
};

QTEST_GUILESS_MAIN(TestCredentialKeyring)
#include "tst_credential_keyring.moc"

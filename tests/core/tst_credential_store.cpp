#include "core/credential_store.h"
#include "core/preference_store.h"
#include "support/diagnostics_capture.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Runs without a session bus, as on the test machines: the secret lands in the profile's
// private fallback file.
class TestCredentialStore : public QObject {
    Q_OBJECT

    QString fallbackFile() const {
        return QDir(PreferenceStore::instance().directory())
            .filePath(QStringLiteral("credentials.json"));
    }

private slots:
    void initTestCase() {
        QVERIFY(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
        QDir(PreferenceStore::instance().directory()).removeRecursively();
    }

    void writesToPrivateFallbackWithWarning() {
        DiagnosticsCapture console;
        CredentialStore::instance().write(QStringLiteral("mysql_password"),
                                          QStringLiteral("s3cr3t ñ"));
        QCOMPARE(CredentialStore::instance().read(QStringLiteral("mysql_password")),
                 QStringLiteral("s3cr3t ñ"));

        QVERIFY(QFile::exists(fallbackFile()));
        QCOMPARE(QFile::permissions(fallbackFile()) &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        QCOMPARE(console.linesContaining(QStringLiteral("⚠️")).size(), 1);
        for (const QString &line : console.lines())
            QVERIFY2(!line.contains(QStringLiteral("s3cr3t")), qPrintable(line));
        QVERIFY(!PreferenceStore::instance().contains(QStringLiteral("mysql_password")));
    }

    void absentSecretReadsEmpty() {
        QCOMPARE(CredentialStore::instance().read(QStringLiteral("never_written")), QString());
    }

    void movesPlainValueOutOfPreferencesOnce() {
        auto &preferences = PreferenceStore::instance();
        preferences.setString(QStringLiteral("legacy_password"), QStringLiteral("old"));

        QCOMPARE(CredentialStore::instance().read(QStringLiteral("legacy_password")),
                 QStringLiteral("old"));
        QVERIFY(!preferences.contains(QStringLiteral("legacy_password")));
        QFile file(fallbackFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"legacy_password\""));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"

/*
 * Checks the credential store when no session bus exists, so secrets go to credentials.json in the
 * preference directory. initTestCase asserts that DBUS_SESSION_BUS_ADDRESS is empty and deletes
 * the preference directory, so the run starts without that file. The slots then run in declaration
 * order against the shared singleton: a write read back, a read of a name never written, and the
 * move of legacy plain preferences into the fallback file.
 */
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
        // Masking out the owner and user read and write bits must leave no permission, so no group
        // or other bits are set on the file.
        QCOMPARE(QFile::permissions(fallbackFile()) &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
                 QFile::Permissions());
        // Exactly one warning is logged, and no captured line may contain any part of the secret.
        QCOMPARE(console.linesContaining(QStringLiteral("⚠️")).size(), 1);
        for (const QString &line : console.lines())
            QVERIFY2(!line.contains(QStringLiteral("s3cr3t")), qPrintable(line));
        // The secret is not also copied into the plain preferences.
        QVERIFY(!PreferenceStore::instance().contains(QStringLiteral("mysql_password")));
    }

    void absentSecretReadsEmpty() {
        // A name never written reads as a null QString, not as an error.
        QCOMPARE(CredentialStore::instance().read(QStringLiteral("never_written")), QString());
    }

    // Older installations kept the password in the plain store, an all-digit one as a number.
    void movesPlainValueOutOfPreferencesOnce_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("secret");
        QTest::newRow("text") << QVariant(QStringLiteral("old")) << "old";
        QTest::newRow("number") << QVariant(qint64(123456)) << "123456";
    }

    void movesPlainValueOutOfPreferencesOnce() {
        QFETCH(QVariant, stored);
        QFETCH(QString, secret);
        auto &preferences = PreferenceStore::instance();
        // A name per data row, so the text and number rows don't see each other's values.
        const QString name = QStringLiteral("legacy_") + QTest::currentDataTag();
        // The number row is stored with setInt, so the read must turn 123456 into the text
        // "123456".
        if (stored.typeId() == QMetaType::QString)
            preferences.setString(name, stored.toString());
        else
            preferences.setInt(name, stored.toLongLong());
        // The first read moves the value: it disappears from preferences and its name then appears
        // in the fallback file.
        QCOMPARE(CredentialStore::instance().read(name), secret);
        QVERIFY(!preferences.contains(name));
        QFile file(fallbackFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains(name.toUtf8()));
    }
};

QTEST_GUILESS_MAIN(TestCredentialStore)
#include "tst_credential_store.moc"

#include "app/home_routing.h"
#include "app/restaurant_app.h"
#include "app/startup.h"
#include "core/installation_settings.h"
#include "core/preference_store.h"
#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "support/diagnostics_capture.h"
#include "support/test_database.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir files;
    // Kept in an optional so init can construct a new database and cleanup can destroy it for each
    // test.
    std::optional<TestDatabase> db;

    // Opening WriteOnly truncates, so reusing a name such as seed.env across data rows replaces
    // the earlier content; a file that cannot be opened stops the whole run through qFatal.
    QString writeFile(const QString &name, const QByteArray &content) {
        const QString path = files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(content);
        return path;
    }

    // A fresh device: every preference gone.
    static void forgetEverything(PreferenceStore &preferences) {
        // Removes only these three keys, so any other preference stays as it was.
        for (const char *key : {"mysql_host", "mysql_port", "user_rif"})
            preferences.remove(QString::fromLatin1(key));
    }

    // Starts the application as main() does and returns the home screen it shows.
    Screen *startWith(std::optional<QString> storedRif, AppShell &shell) {
        // waitFor runs the event loop until the start coroutine finishes, so the navigator's top
        // is the settled home screen and not an intermediate one.
        RestaurantApp app(shell, std::move(storedRif));
        QCoro::waitFor(app.start());
        return shell.navigator()->top();
    }

private slots:
    void initTestCase() {
        qputenv(
            "RESTAURANTE_INSTALLATION_FILE",
            writeFile(QStringLiteral("installation.env"), "DEFAULT_DB_HOST=10.9.8.7\n").toUtf8());
    }

    void firstStartSeedsHostAndPortAsTexts_data() {
        QTest::addColumn<QByteArray>("env"); // empty: no file at all
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("port");
        // With no .env the host falls back to the installation default, and the port is seeded as
        // 3308 when MYSQL_PORT is absent.
        QTest::newRow("no .env") << QByteArray() << "10.9.8.7"
                                 << "3308";
        QTest::newRow("only MYSQL_HOST")
            << QByteArray("MYSQL_HOST=192.168.0.10\n") << "192.168.0.10"
            << "3308";
        QTest::newRow("both keys") << QByteArray("MYSQL_HOST=db\nMYSQL_PORT=3310\n") << "db"
                                   << "3310";
    }

    void firstStartSeedsHostAndPortAsTexts() {
        QFETCH(QByteArray, env);
        QFETCH(QString, host);
        QFETCH(QString, port);
        // Each row gets a profile named after its data tag, because seeding keeps values already
        // stored and a shared profile would leave every row with the first row's host.
        PreferenceStore preferences(
            files.filePath(QStringLiteral("profile-") + QTest::currentDataTag()));
        DiagnosticsCapture console;
        // An empty env column points at a file that is never written, so loadEnvironment cannot
        // read it and logs the warning counted below.
        const QString path = env.isEmpty() ? files.filePath(QStringLiteral("missing.env"))
                                           : writeFile(QStringLiteral("seed.env"), env);

        startup::seedConnectionSettings(preferences, startup::loadEnvironment(path));
        QCOMPARE(preferences.getString(QStringLiteral("mysql_host")), host);
        QCOMPARE(preferences.getString(QStringLiteral("mysql_port")), port); // text, not integer
        // The port is stored as text, yet getIntSafe still parses it, e.g. "3310" gives 3310, and
        // the 3306 default is not used.
        QCOMPARE(preferences.getIntSafe(QStringLiteral("mysql_port"), 3306), port.toInt());
        // Exactly one warning when the file is missing, none when it was read.
        QCOMPARE(console.linesContaining(QStringLiteral("⚠️ No se pudo cargar .env: ")).size(),
                 env.isEmpty() ? 1 : 0);
    }

    // Seeding fills only absent keys: the second call offers host b and port 1, but host a from
    // the first call and port 3307 set in between both stay.
    void laterStartsKeepTheStoredValues() {
        PreferenceStore preferences(files.filePath(QStringLiteral("profile-later")));
        startup::seedConnectionSettings(preferences,
                                        {{QStringLiteral("MYSQL_HOST"), QStringLiteral("a")}});
        // Stored as an integer so the test also shows that an integer port already present is left
        // alone.
        preferences.setInt(QStringLiteral("mysql_port"), 3307);
        startup::seedConnectionSettings(preferences,
                                        {{QStringLiteral("MYSQL_HOST"), QStringLiteral("b")},
                                         {QStringLiteral("MYSQL_PORT"), QStringLiteral("1")}});
        QCOMPARE(preferences.getString(QStringLiteral("mysql_host")), QStringLiteral("a"));
        QCOMPARE(preferences.getInt(QStringLiteral("mysql_port")), 3307);
    }

    // The threshold is 32 bytes: 31 is warned about, 32 is not, and an absent key gives no
    // warning.
    void shortComandaKeyIsWarnedAbout_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("warned");
        QTest::newRow("no key") << QByteArray() << false;
        QTest::newRow("31 bytes") << QByteArray(31, 'k') << true;
        QTest::newRow("32 bytes") << QByteArray(32, 'k') << false;
    }

    void shortComandaKeyIsWarnedAbout() {
        QFETCH(QByteArray, key);
        QFETCH(bool, warned);
        InstallationSettings settings;
        settings.comandaQrKey = key;
        DiagnosticsCapture console;
        startup::warnAboutWeakSettings(settings);
        // Lines that mention the setting's name; exactly one is expected when warned, and it must
        // not carry the key's bytes.
        const QStringList lines = console.linesContaining(QStringLiteral("COMANDA_QR_KEY"));
        QCOMPARE(lines.size(), warned ? 1 : 0);
        if (warned)
            QVERIFY(!lines.first().contains(QString::fromLatin1(key))); // never the key itself
    }

    // A new database for every test function and every data row, so each starts without staff
    // rows.
    void init() { db.emplace(); }
    void cleanup() { db.reset(); }

    void storedLoginRoutesByStaffType_data() {
        QTest::addColumn<QString>("tipper");
        QTest::addColumn<QString>("home");
        // Only the exact text "8" routes to KioskoFeriaScreen; " 8" and "08" go to MesasScreen, so
        // the staff type is compared as text, not parsed as a number.
        QTest::newRow("counter staff") << "8"
                                       << "KioskoFeriaScreen";
        QTest::newRow("blank before 8") << " 8"
                                        << "MesasScreen";
        QTest::newRow("leading zero") << "08"
                                      << "MesasScreen";
        QTest::newRow("administrator") << "1"
                                       << "MesasScreen";
    }

    void storedLoginRoutesByStaffType() {
        QFETCH(QString, tipper);
        QFETCH(QString, home);
        // Inserts the staff member V7 with the row's type; the name Rosa is then checked at the
        // end of the home screen's title.
        db->admin().exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper) "
                                        "VALUES ('07', 'Rosa', 'V7', '%1')")
                             .arg(tipper));
        // Stored as well so the test can check that a successful restore keeps the login.
        PreferenceStore::instance().setString(QStringLiteral("user_rif"), QStringLiteral("V7"));
        AppShell shell{homeRouting()};
        Screen *screen = startWith(QStringLiteral("V7"), shell);
        QCOMPARE(QString::fromLatin1(screen->metaObject()->className()), home);
        QVERIFY(screen->title().endsWith(QStringLiteral("Rosa")));
        // Depth 1 means the home screen is the only screen on the stack.
        QCOMPARE(shell.navigator()->depth(), 1);
        QVERIFY(PreferenceStore::instance().contains(QStringLiteral("user_rif")));
    }

    // Without a stored identifier, start goes straight to the login screen.
    void noStoredLoginShowsTheLoginScreen() {
        AppShell shell{homeRouting()};
        QVERIFY(qobject_cast<LoginScreen *>(startWith(std::nullopt, shell)));
    }

    void failedRestoreForgetsTheLogin_data() {
        QTest::addColumn<bool>("databaseDown");
        QTest::newRow("identifier gone") << false;
        QTest::newRow("database down") << true;
    }

    // "identifier gone" has no personal row for V7 because the database is new for this test;
    // "database down" sets port 1 so the connection fails. Both must end on the login screen with
    // user_rif removed.
    void failedRestoreForgetsTheLogin() {
        QFETCH(bool, databaseDown);
        auto &preferences = PreferenceStore::instance();
        if (databaseDown)
            preferences.setInt(QStringLiteral("mysql_port"), 1);
        preferences.setString(QStringLiteral("user_rif"), QStringLiteral("V7"));

        AppShell shell{homeRouting()};
        RestaurantApp app(shell, QStringLiteral("V7"));
        // The task is not waited on yet, so restoring() can be read while the lookup is still
        // pending.
        auto started = app.start();
        QVERIFY(app.restoring()); // the progress indicator shows while looking up
        QCoro::waitFor(started);
        QVERIFY(!app.restoring());
        QVERIFY(qobject_cast<LoginScreen *>(shell.navigator()->top()));
        QVERIFY(!preferences.contains(QStringLiteral("user_rif")));
    }
};

// QTEST_MAIN rather than the GUI-less form, since these tests build screens.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

// Drives the real login view, rendered offscreen, against the test database.

#include "app/home_routing.h"
#include "core/password_hash.h"
#include "core/preference_store.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "support/program_window.h"
#include "support/quick_items.h"
#include "support/test_database.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {
// This is the plain configuration password the tests type. initTestCase writes its hash, not this
// text, into the installation file.
const QString configPassword = QStringLiteral("clave-de-prueba");
}

// The window, item() and click() used below are not declared in this class and come from the
// ViewDriver base. init sets window to the program's window.
class TestLoginView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    QTemporaryDir files;
    // The database, shell and program are rebuilt by every init. files holds the installation file
    // for the whole run.
    std::optional<TestDatabase> db;
    std::unique_ptr<AppShell> shell;
    std::optional<ProgramWindow> program;

    // Real keystrokes, as the login form sees them.
    void typeKeys(const QString &name, const QString &text) {
        // A missing field fails the test, with the field's name as the message.
        QQuickItem *field = item(name);
        QVERIFY2(field, qPrintable(name));
        // The field is focused first so that the key clicks on the window reach it.
        field->forceActiveFocus();
        // The field is cleared so the typed text replaces what it held, rather than being appended
        // to it.
        field->setProperty("text", QString());
        // Each character is sent as its Latin-1 code, so text without such a code cannot be typed
        // this way.
        for (const QChar character : text)
            QTest::keyClick(window, character.toLatin1());
    }

    // This is the text of the notice currently shown by the shell's notice center.
    QString noticeText() { return shell->notices()->text(); }

    // The helper opens the password prompt, waits for its field, types the password and confirms.
    // It does not wait for the outcome.
    void enterConfigPassword(const QString &password) {
        click(QStringLiteral("configButton"));
        QTRY_VERIFY(item(QStringLiteral("configPasswordField")));
        typeKeys(QStringLiteral("configPasswordField"), password);
        click(QStringLiteral("configConfirmButton"));
    }

private slots:
    // The file runs once, before any init builds an app. It writes CONFIG_PASSWORD_HASH=<hash>
    // into installation.env and points RESTAURANTE_INSTALLATION_FILE at it.
    void initTestCase() {
        const QString installation = files.filePath(QStringLiteral("installation.env"));
        QFile file(installation);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("CONFIG_PASSWORD_HASH=" + passwordhash::hash(configPassword).toUtf8() + "\n");
        file.close();
        qputenv("RESTAURANTE_INSTALLATION_FILE", installation.toUtf8());
    }

    void init() {
        db.emplace();
        // This inserts the one staff member the login tests use: RIF V1, named Ana.
        db->admin().exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper) "
                                        "VALUES ('01', 'Ana', 'V1', '2')"));
        // The stored login is removed so that no earlier test's login carries over.
        PreferenceStore::instance().remove(QStringLiteral("user_rif"));
        shell = std::make_unique<AppShell>(homeRouting());
        program.emplace(*shell);
        window = program->window;
        QVERIFY(window);
        // The app's start task is run to completion before the window is checked.
        QCoro::waitFor(program->app.start());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The login button appearing shows that the login form is on screen.
        QTRY_VERIFY(item(QStringLiteral("loginButton")));
    }

    void cleanup() {
        program.reset();
        shell.reset();
        db.reset();
    }

    // Submitting with no RIF only shows a notice; the form stays.
    void emptyIdentifierOnlyWarns() {
        click(QStringLiteral("loginButton"));
        QCOMPARE(noticeText(), QStringLiteral("Por favor, ingrese el RIF"));
        QVERIFY(item(QStringLiteral("loginButton")));
    }

    // X99 matches no staff row. QTRY is used because the login answer arrives asynchronously.
    void unknownIdentifierShowsTheCleanedError() {
        typeKeys(QStringLiteral("identifierField"), QStringLiteral("X99"));
        click(QStringLiteral("loginButton"));
        QTRY_COMPARE(noticeText(),
                     QStringLiteral("Error: Error al iniciar sesión: Credencial inválida"));
        QTRY_VERIFY(item(QStringLiteral("identifierField"))); // the form is back
    }

    // Pressing Return submits the form just as the button does. On success the Mesas screen goes
    // on top, the RIF is stored, and the title uses the name Ana from the inserted row.
    void submitKeyLogsInOpensTheHomeAndLogsOut() {
        typeKeys(QStringLiteral("identifierField"), QStringLiteral("V1"));
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(qobject_cast<MesasScreen *>(shell->navigator()->top()));
        QCOMPARE(PreferenceStore::instance().getString(QStringLiteral("user_rif")),
                 QStringLiteral("V1"));
        QTRY_COMPARE(item(QStringLiteral("pageTitle"))->property("text").toString(),
                     QStringLiteral("Mesas - Ana"));

        // Logging out (menu, then confirmation) forgets the login and comes back here.
        click(QStringLiteral("menuButton"));
        // Menu entries are found by the object name "menu:" followed by their label.
        QTRY_VERIFY(item(QStringLiteral("menu:Cerrar Sesión")));
        click(QStringLiteral("menu:Cerrar Sesión"));
        QTRY_VERIFY(item(QStringLiteral("confirmAccept")));
        click(QStringLiteral("confirmAccept"));
        QTRY_VERIFY(item(QStringLiteral("loginButton")));
        // Logging out removes the stored RIF that logging in wrote.
        QVERIFY(!PreferenceStore::instance().contains(QStringLiteral("user_rif")));
    }

    // The prompt closes and nothing opens; the next check waits longer after each wrong one.
    void wrongConfigurationPasswordDoesNothing() {
        // The login screen's checkingPassword flag shows whether a check is in progress after the
        // prompt closes.
        auto *login = qobject_cast<LoginScreen *>(shell->navigator()->top());
        QVERIFY(login);
        enterConfigPassword(QStringLiteral("incorrecta"));
        QTRY_VERIFY(!item(QStringLiteral("configPasswordField")));
        // The check is already running right after the prompt closes, so the flag is read without
        // waiting.
        QVERIFY(login->checkingPassword());
        QTRY_VERIFY(!login->checkingPassword());
        QVERIFY(!item(QStringLiteral("hostField")));
        QVERIFY(shell->dialogs()->openDialogs().isEmpty());

        // A second wrong one is checked only after a pause of 1 s; the right one then only
        // after 2 s more.
        enterConfigPassword(QStringLiteral("incorrecta"));
        QTRY_VERIFY(login->checkingPassword());
        QTRY_VERIFY(!login->checkingPassword());
        // The clock starts once the second wrong check has finished. The right password must still
        // take about 2 s, and 1900 ms leaves room for timer slack. The 10000 ms wait covers that
        // delay.
        QElapsedTimer clock;
        clock.start();
        enterConfigPassword(configPassword);
        QTRY_VERIFY_WITH_TIMEOUT(item(QStringLiteral("hostField")), 10000);
        QVERIFY2(clock.elapsed() >= 1900, qPrintable(QString::number(clock.elapsed())));
    }

    void configurationSavesPortAsIntegerAndTrimsTheSeries_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one host") << " 127.0.0.1 "
                                  << "127.0.0.1";
        // Hosts that refuse at once: the reload after saving tries them.
        QTest::newRow("list of hosts") << " 127.0.0.1:1 ,localhost "
                                       << "127.0.0.1:1, localhost";
    }

    // The port is seeded as the string "3308". After saving, getInt reads 3308, and " B " typed
    // into the series is stored as "B".
    void configurationSavesPortAsIntegerAndTrimsTheSeries() {
        QFETCH(QString, host);
        QFETCH(QString, stored);
        auto &preferences = PreferenceStore::instance();
        preferences.setString(QStringLiteral("mysql_port"),
                              QStringLiteral("3308")); // as first start seeds it
        enterConfigPassword(configPassword);
        QTRY_VERIFY(item(QStringLiteral("hostField")));
        QCOMPARE(item(QStringLiteral("portField"))->property("text").toString(),
                 QStringLiteral("3308"));

        typeKeys(QStringLiteral("hostField"), host);
        typeKeys(QStringLiteral("serieField"), QStringLiteral(" B "));
        // A stray tap beside the dialog keeps what was typed.
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(4, 4));
        click(QStringLiteral("configDialogSave"));
        QTRY_COMPARE(noticeText(), QStringLiteral("Configuración guardada"));
        QCOMPARE(preferences.getInt(QStringLiteral("mysql_port")), 3308);
        QCOMPARE(preferences.getString(QStringLiteral("mysql_serie")), QStringLiteral("B"));
        QCOMPARE(preferences.getString(QStringLiteral("mysql_host")), stored);
        // After a successful save, the configuration dialog closes.
        QTRY_VERIFY(!item(QStringLiteral("hostField")));
    }

    // What would only fail at the next login is refused before anything is written, and the
    // dialog stays with what was typed.
    void configurationRefusesWhatTheNextLoginWouldFailOn_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice");
        // One message covers 99999, -1 and 0, which are all outside 1 to 65535.
        const QString port = QStringLiteral("El puerto debe ser un número entre 1 y 65535.");
        QTest::newRow("port too high") << "portField"
                                       << "99999" << port;
        QTest::newRow("negative port") << "portField"
                                       << "-1" << port;
        QTest::newRow("port zero") << "portField"
                                   << "0" << port;
        QTest::newRow("host with a blank") << "hostField"
                                           << "mi servidor"
                                           << "El host no puede contener espacios.";
        QTest::newRow("empty host in a list") << "hostField"
                                              << "10.0.0.4, ,10.0.0.6"
                                              << "El host 2 de la lista está vacío.";
        QTest::newRow("port of a listed host") << "hostField"
                                               << "10.0.0.4, 10.0.0.5:99999"
                                               << "El puerto de 10.0.0.5:99999 no es válido.";
        QTest::newRow("digit in the series")
            << "serieField"
            << "B1"
            << "La serie de comanda admite solo letras, hasta 4 (ej: CM, A, B).";
    }

    // The host is preset to "db" and the port is recorded (-1 when absent). The bad value is typed
    // and save is pressed. The notice must read "Error al guardar: Exception: " followed by the
    // row's message, both preferences must be unchanged, and the field must still hold the typed
    // text.
    void configurationRefusesWhatTheNextLoginWouldFailOn() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, notice);
        auto &preferences = PreferenceStore::instance();
        preferences.setString(QStringLiteral("mysql_host"), QStringLiteral("db"));
        enterConfigPassword(configPassword);
        QTRY_VERIFY(item(QStringLiteral("hostField")));
        const qint64 portBefore = preferences.getIntSafe(QStringLiteral("mysql_port"), -1);
        typeKeys(field, typed);
        click(QStringLiteral("configDialogSave"));
        QTRY_COMPARE(noticeText(), QStringLiteral("Error al guardar: Exception: ") + notice);
        QCOMPARE(preferences.getString(QStringLiteral("mysql_host")), QStringLiteral("db"));
        QCOMPARE(preferences.getIntSafe(QStringLiteral("mysql_port"), -1), portBefore);
        QCOMPARE(item(field)->property("text").toString(), typed);
    }

    // "33o8" contains a letter o, so it is not a number. It is set directly as the field's text
    // rather than typed, and the saved port falls back to 3306.
    void portThatIsNotANumberIsSavedAs3306() {
        enterConfigPassword(configPassword);
        QTRY_VERIFY(item(QStringLiteral("portField")));
        item(QStringLiteral("portField"))->setProperty("text", QStringLiteral("33o8"));
        click(QStringLiteral("configDialogSave"));
        QTRY_COMPARE(PreferenceStore::instance().getInt(QStringLiteral("mysql_port")), 3306);
    }
};

QTEST_MAIN(TestLoginView)
#include "tst_login_view.moc"

/*
 * Exercises MySqlService's staff login, profile update and User JSON conversion against a test
 * database seeded with four personal rows. Each test gets a fresh ServiceFixture in init, and its
 * database, console capture and service are reached through three raw pointers. cleanup destroys
 * the fixture, so those pointers are only valid between init and cleanup. Results are awaited from
 * the service's futures, and captured console lines show what the service logged along the way.
 */
#include "core/preference_store.h"
#include "services/mysql_service.h"
#include "support/service_fixture.h"

#include <QTest>
#include <optional>

class TestStaff : public QObject {
    Q_OBJECT

    std::optional<ServiceFixture> fixture;
    // These three point into the fixture and dangle once cleanup resets it, so they are reassigned
    // in every init.
    TestDatabase *db = nullptr;
    DiagnosticsCapture *console = nullptr;
    MySqlService *service = nullptr;

private slots:
    void init() {
        fixture.emplace();
        db = &fixture->db;
        console = &fixture->console;
        service = fixture->service.get();
        // Rows 03 and 04 share rifper 'DUP', so a login with that value matches two rows. Row 02
        // leaves tipper, dirper and telper NULL.
        db->admin().exec(QStringLiteral(
            "INSERT INTO personal (codper, nomper, rifper, tipper, dirper, telper) VALUES "
            "('01', 'Ana Pérez', 'V123', '1', 'Terraza', '0414'), "
            "('02', 'Luis', 'V456', NULL, NULL, NULL), "
            "('03', 'Primera', 'DUP', '8', '', ''), "
            "('04', 'Segunda', 'DUP', '2', '', '')"));
    }

    // Destroying the fixture after each test keeps seeded rows and service state from carrying
    // into the next test.
    void cleanup() { fixture.reset(); }

    void loginFindsTheStaffMember() {
        const User user = await(service->login(QStringLiteral("V123")));
        QCOMPARE(user,
                 (User{QStringLiteral("01"), QStringLiteral("Ana Pérez"), QStringLiteral("V123"),
                       QStringLiteral("1"), QStringLiteral("Terraza"), QStringLiteral("0414")}));
        // The success line names the staff member and the code of the row that matched.
        QVERIFY(console->waitFor(QStringLiteral("DEBUG: Login exitoso: Ana Pérez (01)")));
        // Read twice from the same row: equal values, equal hashes.
        const User again = await(service->login(QStringLiteral("V123")));
        QCOMPARE(again, user);
        QCOMPARE(qHash(again), qHash(user));
    }

    void nullColumnsReadAsEmptyTexts() {
        const User user = await(service->login(QStringLiteral("V456")));
        // The three NULL columns of row 02 come back comparing equal to an empty QString, rather
        // than failing the read.
        QCOMPARE(user.tipper, QString());
        QCOMPARE(user.dirper, QString());
        QCOMPARE(user.telper, QString());
    }

    void sharedIdentifierTakesTheFirstRowReturned() {
        // The expected code is whatever row an unordered SELECT returns first, so the test holds
        // whichever of 03 and 04 the database picks.
        const QString first =
            db->admin().scalar(QStringLiteral("SELECT codper FROM personal WHERE rifper = 'DUP'"));
        QCOMPARE(await(service->login(QStringLiteral("DUP"))).codper, first);
    }

    void loginFailures_data() {
        QTest::addColumn<QString>("rifper");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown") << QStringLiteral("X999")
                                 << QStringLiteral(
                                        "Error al iniciar sesión: Exception: Credencial inválida");
        // Matching is exact: the trailing space makes 'V123 ' an unknown credential with the same
        // wrapped message.
        QTest::newRow("trailing blank")
            << QStringLiteral("V123 ")
            << QStringLiteral("Error al iniciar sesión: Exception: Credencial inválida");
        // A null rifper gets its own message, without the 'Error al iniciar sesión' wrapping.
        QTest::newRow("empty") << QString() << QStringLiteral("Se requiere rifper");
    }

    void loginFailures() {
        QFETCH(QString, rifper);
        QFETCH(QString, message);
        // Other failures also log the error text followed by a StackTrace line.
        QCOMPARE(failureOf(service->login(rifper)), message);
        if (rifper.isEmpty()) // refused before any connection is asked for
            QVERIFY(console->linesContaining(QStringLiteral("DEBUG: Intentando login")).isEmpty());
        else
            QVERIFY(console->waitFor(QStringLiteral(
                "DEBUG: Error de login: Exception: Credencial inválida\nStackTrace: ")));
    }

    void loginWithTheDatabaseDownWrapsTheConnectionText() {
        // Emptying the pools makes the next login open a new connection to port 1, whose failure
        // text must end with that host and port.
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        TestDatabase::emptyPools(); // as the configuration dialog's reload does
        const QString message = failureOf(service->login(QStringLiteral("V123")));
        QVERIFY2(message.startsWith(
                     QStringLiteral("Error al iniciar sesión: Exception: DEBUG: Error MySQL: ")),
                 qPrintable(message));
        QVERIFY(
            message.endsWith(QStringLiteral("\nNo se puede conectar al servidor en 127.0.0.1:1.")));
    }

    void profileUpdateWritesAndMarks() {
        await(service->updatePersonalData(QStringLiteral("02"), QStringLiteral("Sin Asignar"),
                                          QStringLiteral("Luis Gómez"), QStringLiteral("0412")));
        // Worked example of the argument order: the second argument lands in dirper, the third in
        // nomper and the fourth in telper, and statusw is set to 1.
        QCOMPARE(db->admin().rows(QStringLiteral(
                     "SELECT nomper, dirper, telper, statusw FROM personal WHERE codper = '02'")),
                 (QList<QStringList>{{QStringLiteral("Luis Gómez"), QStringLiteral("Sin Asignar"),
                                      QStringLiteral("0412"), QStringLiteral("1")}}));
        QVERIFY(console->waitFor(
            QStringLiteral("DEBUG: Datos del personal actualizados. Filas afectadas: 1")));

        // Saving the same profile again is not "not found".
        await(service->updatePersonalData(QStringLiteral("02"), QStringLiteral("Sin Asignar"),
                                          QStringLiteral("Luis Gómez"), QStringLiteral("0412")));
    }

    void profileUpdateFailures_data() {
        QTest::addColumn<QString>("codper");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing staff")
            << QStringLiteral("99")
            << QStringLiteral("No se encontró el registro del personal para actualizar.");
        // A null codper is refused with a message of its own.
        QTest::newRow("no staff code")
            << QString() << QStringLiteral("No se puede actualizar un usuario sin su código/RIF.");
    }

    void profileUpdateFailures() {
        QFETCH(QString, codper);
        QFETCH(QString, message);
        // Every row's nomper, dirper, telper and statusw joined into one string, taken before and
        // after, shows a refused update wrote to no row.
        const QString before = db->admin().scalar(QStringLiteral(
            "SELECT GROUP_CONCAT(CONCAT_WS('|', nomper, dirper, telper, statusw)) FROM personal"));
        QCOMPARE(failureOf(service->updatePersonalData(
                     codper, QStringLiteral("X"), QStringLiteral("Nadie"), QStringLiteral("1"))),
                 message);
        QCOMPARE(db->admin().scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', nomper, "
                                                   "dirper, telper, statusw)) FROM personal")),
                 before);
    }

    void userJsonRoundTrip() {
        const User user{QStringLiteral("01"), QStringLiteral("Ana"),   QStringLiteral("V1"),
                        QStringLiteral("8"),  QStringLiteral("Barra"), QStringLiteral("0414")};
        // Converting to JSON and back keeps all six fields.
        QCOMPARE(User::fromJson(user.toJson()), user);
        // Keys absent from the object yield null strings for those fields.
        QCOMPARE(
            User::fromJson(QJsonObject{{QStringLiteral("nomper"), QStringLiteral("Ana")}}),
            (User{QString(), QStringLiteral("Ana"), QString(), QString(), QString(), QString()}));
    }
};

QTEST_GUILESS_MAIN(TestStaff)
#include "tst_staff.moc"

/*
 * Tests the waiting list and the monthly reservation reads of MySqlService against a test database
 * that each test function gets fresh from a ServiceFixture. Rows are seeded through the fixture's
 * admin connection, the service's futures are awaited, and the outcome is checked both through the
 * service's own reads and through raw SQL on the tables. The outage case changes the stored port
 * and empties the connection pools, then checks that reads come back empty with a console
 * diagnostic while every change fails with its own message.
 */
#include "core/preference_store.h"
#include "models/cliente_espera.h"
#include "models/reserva.h"
#include "services/mysql_service.h"
#include "support/service_fixture.h"

#include <QTest>
#include <optional>

class TestWaitingList : public QObject {
    Q_OBJECT

    std::optional<ServiceFixture> fixture;
    // Raw pointers into the fixture, set by init and left dangling once cleanup resets it, so they
    // are only valid inside a test function.
    TestDatabase *db = nullptr;
    DiagnosticsCapture *console = nullptr;
    MySqlService *service = nullptr;

    // Keeps the order the service returns, so comparing against a list also checks the ordering.
    QStringList waitingNames() {
        QStringList names;
        for (const ClienteEspera &guest : await(service->getWaitingList()))
            names << guest.nombreCliente;
        return names;
    }

private slots:
    // Qt Test runs this before every test function, so each starts with its own fixture, database
    // and capture.
    void init() {
        fixture.emplace();
        db = &fixture->db;
        console = &fixture->console;
        service = fixture->service.get();
    }

    void cleanup() { fixture.reset(); }

    // The two rows go in newest first (Segunda 5 minutes ago, Primera 20 minutes ago), and Nueva
    // arrives now, so the expected Primera, Segunda, Nueva shows ordering by arrival time rather
    // than by insertion.
    void guestsWaitOldestFirstUntilSeatedOrCancelled() {
        db->admin().exec(QStringLiteral(
            "INSERT INTO lista_espera (nombre_cliente, cantidad_personas, hora_llegada) VALUES "
            "('Segunda', 2, NOW() - INTERVAL 5 MINUTE), ('Primera', 4, NOW() - INTERVAL 20 "
            "MINUTE)"));
        await(service->addToWaitingList(3, QStringLiteral("Nueva"), QStringLiteral("04141234567")));
        QCOMPARE(waitingNames(), (QStringList{"Primera", "Segunda", "Nueva"}));
        // The "1" is the IS NOT NULL test, showing the service stamped an arrival time, and the
        // guest starts as en_espera.
        QCOMPARE(
            db->admin().rows(QStringLiteral("SELECT cantidad_personas, telefono_cliente, estado, "
                                            "hora_llegada IS NOT NULL FROM lista_espera "
                                            "WHERE nombre_cliente = 'Nueva'")),
            (QList<QStringList>{{"3", "04141234567", "en_espera", "1"}}));

        // Ids are looked up by name because the table assigns them itself.
        const int nueva =
            db->admin()
                .scalar(QStringLiteral(
                    "SELECT id_espera FROM lista_espera WHERE nombre_cliente = 'Nueva'"))
                .toInt();
        const int primera =
            db->admin()
                .scalar(QStringLiteral(
                    "SELECT id_espera FROM lista_espera WHERE nombre_cliente = 'Primera'"))
                .toInt();
        await(service->seatCustomer(nueva));
        await(service->cancelWaitingCustomer(primera));
        // Seated and cancelled guests drop off the list, while their rows stay with a changed
        // estado.
        QCOMPARE(waitingNames(), QStringList{"Segunda"});
        // Sorted by name (Nueva, Primera, Segunda), the states are sentado, cancelado and
        // en_espera.
        QCOMPARE(db->admin().rows(
                     QStringLiteral("SELECT estado FROM lista_espera ORDER BY nombre_cliente")),
                 (QList<QStringList>{{"sentado"}, {"cancelado"}, {"en_espera"}}));

        // A guest who already left the list is not an error.
        await(service->seatCustomer(9999));
    }

    // Any moment of a month selects the whole month: 2 January at 23:59 still yields the
    // reservations of the 1st and 31st, 1 February at midnight only February, and another year's
    // January nothing.
    void reservationsOfTheMonthOnly_data() {
        QTest::addColumn<QDateTime>("month");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("any moment of January")
            << QDateTime(QDate(2027, 1, 2), QTime(23, 59)) << QStringList{"Enero 1", "Enero 31"};
        QTest::newRow("February") << QDateTime(QDate(2027, 2, 1), QTime(0, 0))
                                  << QStringList{"Febrero"};
        QTest::newRow("January of another year")
            << QDateTime(QDate(2026, 1, 15), QTime(12, 0)) << QStringList{};
    }

    void reservationsOfTheMonthOnly() {
        QFETCH(QDateTime, month);
        QFETCH(QStringList, names);
        // Enero 31 is inserted before Enero 1, yet the expected lists put Enero 1 first; the
        // Completada row falls in January but must be left out because it is not activa.
        db->admin().exec(QStringLiteral(
            "INSERT INTO reserva (mesapvn_fk, nombre_cliente, cantidad_personas, fecha_reserva, "
            "hora_reserva, estado) VALUES "
            "('M1', 'Enero 31', 2, '2027-01-31', '20:00:00', 'activa'), "
            "('M2', 'Enero 1', 4, '2027-01-01', '13:30:00', 'activa'), "
            "('M3', 'Completada', 2, '2027-01-15', '13:30:00', 'completada'), "
            "('M4', 'Febrero', 6, '2027-02-01', '09:00:00', 'activa')"));
        QStringList found;
        for (const Reserva &reserva : await(service->getActiveReservationsForMonth(month)))
            found << reserva.nombreCliente;
        QCOMPARE(found, names);
        // The calendar's read, which fails rather than answer empty, finds the same.
        found.clear();
        for (const Reserva &reserva : await(service->readActiveReservationsForMonth(month.date())))
            found << reserva.nombreCliente;
        QCOMPARE(found, names);
    }

    // Reads and writes react differently to an unreachable server, and this test pins down both
    // behaviours.
    void outageGivesEmptyListsAndFailingChanges() {
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        TestDatabase::emptyPools(); // as the configuration dialog's reload does
        // Reads are awaited first, so their diagnostics have been produced before the waitFor
        // calls poll for them.
        QVERIFY(await(service->getWaitingList()).isEmpty());
        QVERIFY(
            await(service->getActiveReservationsForMonth(QDateTime::currentDateTime())).isEmpty());
        QVERIFY(console->waitFor(QStringLiteral("🚨 ERROR al obtener la lista de espera: ")));
        QVERIFY(console->waitFor(QStringLiteral("Error al obtener reservas por mes: ")));
        // failureOf gives the failure's message, whose detail after the prefix comes from the
        // server error and is therefore not compared.
        QVERIFY(failureOf(service->readActiveReservationsForMonth(QDate(2027, 1, 1)))
                    .startsWith(QStringLiteral("Error al obtener reservas por mes: ")));
        // Changes fail with fixed messages that carry no server detail, so they are compared
        // whole.
        QCOMPARE(failureOf(service->addToWaitingList(2, QStringLiteral("Ana"), QString())),
                 QStringLiteral("No se pudo añadir al cliente a la lista."));
        QCOMPARE(failureOf(service->seatCustomer(1)),
                 QStringLiteral("No se pudo actualizar el estado del cliente."));
        QCOMPARE(failureOf(service->cancelWaitingCustomer(1)),
                 QStringLiteral("No se pudo cancelar al cliente."));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestWaitingList)
#include "tst_waiting_list.moc"

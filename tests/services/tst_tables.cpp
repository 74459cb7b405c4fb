/*
 * Drives MySqlService's table-floor operations: loading and polling tables, ghost-table cleanup,
 * alerts, reservations, linking and releasing tables, QR release, and moving an open order between
 * tables. Each test builds a fresh TestDatabase, a DiagnosticsCapture and a service in init, waits
 * for the service to initialize and clears the console, so printed() only sees the test's own
 * lines. Setup and checks go through the database's admin connection, outside the service. Some
 * tests open a second AdminConnection or a second service to play another device that holds locks
 * or races the same change. A trigger from failUpdatesOf breaks a transaction half-way to show
 * that it rolls back whole.
 */
#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/test_database.h"

#include <QRegularExpression>
#include <QTest>
#include <optional>

using Rows = QList<QStringList>;

class TestTables : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    // A test may create a second instance with MySqlService::create() to stand in for another
    // device with its own connections.
    std::shared_ptr<MySqlService> service;

    // exec, rows and scalar never pass through the service, so fixtures and assertions do not
    // depend on the code under test.
    void exec(const QString &sql) { db->admin().exec(sql); }
    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // mesapv and mesapvn both get the code, and optional columns and values are appended after a
    // comma, e.g. ("M2", "alerta", "3") gives INSERT INTO mesaspv (mesapv, mesapvn, alerta) VALUES
    // ('M2', 'M2', 3).
    void addTable(const QString &mesapvn, const QString &columns = {}, const QString &values = {}) {
        exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn%1) VALUES ('%2', '%2'%3)")
                 .arg(columns.isEmpty() ? QString() : QStringLiteral(", ") + columns, mesapvn,
                      values.isEmpty() ? QString() : QStringLiteral(", ") + values));
    }
    // Writes the header the tests treat as an open account on the table: NROFAVE 'FACTESPERA',
    // TIPFAVE 99 and staff '001', with obsven as its observation.
    void addOpenAccount(const QString &mesapvn, const QString &obsven = {}) {
        exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, OBSVEN, CODPER) "
                            "VALUES ('%1', 'FACTESPERA', 99, '%2', '001')")
                 .arg(mesapvn, obsven));
    }
    // Fails every update of the table row `mesapvn`, to break a transaction half-way.
    void failUpdatesOf(const QString &mesapvn) {
        // The trigger has a fixed name, so it can be created only once per database; rows with any
        // other code update normally.
        exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON mesaspv FOR EACH ROW "
                            "IF OLD.mesapvn = '%1' THEN SIGNAL SQLSTATE '45000' SET "
                            "MESSAGE_TEXT = 'mesa bloqueada'; END IF")
                 .arg(mesapvn));
    }
    // True when any captured line contains the text anywhere in it.
    bool printed(const QString &text) { return !console->linesContaining(text).isEmpty(); }

private slots:
    void init() {
        db.emplace();
        console.emplace();
        service = MySqlService::create();
        // Waiting for initialization before clearing keeps start-up output out of every later
        // console check.
        await(service->initialized());
        console->clear();
    }

    // Teardown runs in the reverse order of init, so the service is gone before the capture and
    // the database it works against.
    void cleanup() {
        service.reset();
        console.reset();
        db.reset();
    }

    void floorLoadReturnsEveryTableWithOccupancyAndReservations() {
        // M1 carries the three optional fields read back below. M3 is hidden under M2, and M4 has
        // only defaults.
        addTable(QStringLiteral("M1"), QStringLiteral("permesapv, filtrom, ubicamesa"),
                 QStringLiteral("'Ana', 3, 'Terraza'"));
        addTable(QStringLiteral("M2"), QStringLiteral("alerta"), QStringLiteral("3"));
        addTable(QStringLiteral("M3"), QStringLiteral("statusm, origen_mesapvn"),
                 QStringLiteral("0, 'M2'"));
        addTable(QStringLiteral("M4"));
        // Two open accounts on M2 still give it a single row in the result.
        addOpenAccount(QStringLiteral("M2"));
        addOpenAccount(QStringLiteral("M2"));
        // A kitchen ticket does not occupy its table.
        exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES "
                            "('M1', 'CMCM01', 17)"));
        // M4 gets two active reservations and M1 only a completed one, which the load does not
        // join in.
        exec(QStringLiteral("INSERT INTO reserva (mesapvn_fk, nombre_cliente, telefono_cliente, "
                            "cantidad_personas, fecha_reserva, hora_reserva, estado) VALUES "
                            "('M4', 'Luisa', '0414', 6, '2025-03-07', '19:05:00', 'activa'), "
                            "('M4', 'Pedro', NULL, 2, '2025-03-01', '13:00:00', 'activa'), "
                            "('M1', 'Vieja', NULL, 2, '2025-01-01', '12:00:00', 'completada')"));

        const QList<MesaPv> mesas = await(service->getMesasPv());
        QStringList codes;
        for (const MesaPv &mesa : mesas)
            codes << mesa.mesapvn;
        // Hidden tables too; a table with two active reservations comes once per reservation.
        QCOMPARE(codes, (QStringList{"M1", "M2", "M3", "M4", "M4"}));

        // M1 gets reserva 1 and an empty client name, since its only reservation is completed.
        const MesaPv &m1 = mesas[0];
        QCOMPARE(m1.permesapv, QStringLiteral("Ana"));
        QCOMPARE(m1.filtrom, 3);
        QCOMPARE(m1.ubicamesa, QStringLiteral("Terraza"));
        // The kitchen ticket inserted on M1 does not make it occupied.
        QVERIFY(!m1.isOcupada);
        QCOMPARE(m1.reserva, 1);
        QCOMPARE(m1.nombreCliente, QString());

        QVERIFY(mesas[1].isOcupada);
        QVERIFY(mesas[1].isPreCuenta);
        // M3 is still returned although statusm 0 links it to M2.
        QCOMPARE(mesas[2].statusm, 0);
        QCOMPARE(mesas[2].origenMesapvn, QStringLiteral("M2"));

        QStringList reservations;
        // The last two rows both belong to M4, one per active reservation, each with reserva 2.
        for (const MesaPv &mesa : mesas.mid(3)) {
            QCOMPARE(mesa.reserva, 2);
            // The first arg call fills %1 and %2, the int fills %3, and the last call fills %4 and
            // %5. A NULL phone gives an empty field, dates come back as day/month/year and times
            // lose their seconds.
            reservations << QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(mesa.nombreCliente, mesa.telefonoCliente)
                                .arg(mesa.cantidadPersonas)
                                .arg(mesa.fechaReserva, mesa.horaReserva);
        }
        // Sorted because the two M4 rows may come back in either order.
        reservations.sort();
        QCOMPARE(reservations,
                 (QStringList{"Luisa|0414|6|07/03/2025|19:05", "Pedro||2|01/03/2025|13:00"}));
    }

    void statusPollReturnsVisibleTablesWithRawValues() {
        // M1 stores alerta 2 and RESERVA 9, which must come back unchanged as 64-bit integer
        // variants.
        addTable(QStringLiteral("M1"), QStringLiteral("alerta, RESERVA"), QStringLiteral("2, 9"));
        addTable(QStringLiteral("M2"), QStringLiteral("statusm"), QStringLiteral("0"));
        addTable(QStringLiteral("M3"), QStringLiteral("RESERVA"), QStringLiteral("NULL"));
        addOpenAccount(QStringLiteral("M1"));

        QList<MesaStatus> statuses = await(service->getMesasStatus());
        // The poll guarantees no order, so rows are sorted by code before indexing.
        std::sort(statuses.begin(), statuses.end(),
                  [](const auto &a, const auto &b) { return a.mesapvn < b.mesapvn; });
        QCOMPARE(statuses.size(), 2); // M2 is linked under another table
        QCOMPARE(statuses[0].mesapvn, QStringLiteral("M1"));
        // statusm 1 comes from the column default, because addTable did not set it for M1.
        QCOMPARE(statuses[0].statusm, QVariant(qint64(1)));
        QCOMPARE(statuses[0].alerta, QVariant(qint64(2)));
        QCOMPARE(statuses[0].reserva, QVariant(qint64(9)));
        // ocupado is 1 for M1 because of its open account, and 0 for M3, which has none.
        QCOMPARE(statuses[0].ocupado, QVariant(qint64(1)));
        // NULL stays NULL for the caller to judge.
        QCOMPARE(statuses[1].mesapvn, QStringLiteral("M3"));
        QVERIFY(!statuses[1].reserva.isValid());
        QCOMPARE(statuses[1].ocupado, QVariant(qint64(0)));
    }

    void floorQueriesPassErrorsOn() {
        // With mesaspv gone both queries fail with text naming the table. Only getMesasPv logs a
        // fatal line, and getMesasStatus logs nothing containing ERROR.
        exec(QStringLiteral("DROP TABLE mesaspv"));
        QVERIFY(failureOf(service->getMesasPv()).contains(QStringLiteral("mesaspv")));
        QVERIFY(printed(QStringLiteral("🚨 ERROR FATAL en getMesasPv: Exception: ")));
        // Clearing here lets the next check see only the poll's own output.
        console->clear();
        QVERIFY(failureOf(service->getMesasStatus()).contains(QStringLiteral("mesaspv")));
        QVERIFY(console->linesContaining(QStringLiteral("ERROR")).isEmpty());
    }

    void ghostCleanupUsesTheServerClock() {
        // Ages are set with the server's NOW(). Only M1-2 is deleted: M1-1 at 19 minutes is too
        // young, M1-3 has an open account and M7 has tipomesa 1. The age limit therefore lies
        // between 19 and 21 minutes.
        addTable(QStringLiteral("M1-1"), QStringLiteral("tipomesa, created_at"),
                 QStringLiteral("5, NOW() - INTERVAL 19 MINUTE"));
        addTable(QStringLiteral("M1-2"), QStringLiteral("tipomesa, created_at"),
                 QStringLiteral("5, NOW() - INTERVAL 21 MINUTE"));
        addTable(QStringLiteral("M1-3"), QStringLiteral("tipomesa, created_at"),
                 QStringLiteral("5, NOW() - INTERVAL 3 HOUR"));
        addTable(QStringLiteral("M7"), QStringLiteral("tipomesa, created_at"),
                 QStringLiteral("1, NOW() - INTERVAL 3 HOUR"));
        addOpenAccount(QStringLiteral("M1-3"));

        await(service->cleanupInactiveGhostTables());
        QCOMPARE(rows(QStringLiteral("SELECT mesapvn FROM mesaspv ORDER BY mesapvn")),
                 (Rows{{"M1-1"}, {"M1-3"}, {"M7"}}));
        QVERIFY(
            printed(QStringLiteral("DEBUG: Iniciando limpieza de mesas fantasma inactivas...")));
        QVERIFY(printed(QStringLiteral("✅ DEBUG: Limpieza completada. Se eliminaron 1 mesas "
                                       "fantasma inactivas y antiguas.")));

        console->clear();
        // A second pass finds nothing to delete and prints no completion line.
        await(service->cleanupInactiveGhostTables());
        QVERIFY(!printed(QStringLiteral("Limpieza completada")));
    }

    // Every floor cleans up before each poll: a table row locked by an order being written (or
    // by a tablet that froze in the middle of one) must not hold the floors up.
    void ghostCleanupNeverWaitsOnATableBeingOrdered() {
        addTable(QStringLiteral("M7"));
        addTable(QStringLiteral("M7-1"), QStringLiteral("tipomesa, created_at"),
                 QStringLiteral("5, NOW() - INTERVAL 3 HOUR"));
        // A second connection locks M7's row inside an open transaction, as a device writing an
        // order would.
        AdminConnection otherDevice(db->name());
        otherDevice.exec(QStringLiteral(
            "START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE mesapvn = 'M7' FOR UPDATE"));

        // QTRY_VERIFY2 polls until its timeout. A cleanup blocked on the lock would never finish
        // in time.
        QFuture<void> cleanup = service->cleanupInactiveGhostTables();
        QTRY_VERIFY2(cleanup.isFinished(), "the cleanup waited for the order's table row");
        // The ghost M7-1 is removed even while M7 stays locked.
        QCOMPARE(rows(QStringLiteral("SELECT mesapvn FROM mesaspv")), (Rows{{"M7"}}));
        // Rolling back releases the lock before the database is torn down.
        otherDevice.exec(QStringLiteral("ROLLBACK"));
    }

    void ghostCleanupNeverFails() {
        // With maesfavea dropped, the cleanup's query fails, yet the future completes without a
        // failure and the error is only logged.
        exec(QStringLiteral("DROP TABLE maesfavea"));
        await(service->cleanupInactiveGhostTables());
        QVERIFY(printed(QStringLiteral("🚨 ERROR en cleanupInactiveGhostTables: Exception: ")));
    }

    void clearingAnAlert() {
        addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        // alerta goes from 2 back to 1.
        await(service->clearMesaAlert(QStringLiteral("M1")));
        QCOMPARE(scalar(QStringLiteral("SELECT alerta FROM mesaspv")), QStringLiteral("1"));
        QVERIFY(printed(QStringLiteral("DEBUG: Limpiando alerta para la mesa: M1")));
        QVERIFY(printed(QStringLiteral("DEBUG: Alerta limpiada. Filas afectadas: 1")));

        // No such table is not an error.
        await(service->clearMesaAlert(QStringLiteral("M9")));
        QVERIFY(printed(QStringLiteral("DEBUG: Alerta limpiada. Filas afectadas: 0")));

        console->clear();
        // An empty code is refused before any connection is requested, so no 'obtener conexión'
        // line appears.
        QCOMPARE(failureOf(service->clearMesaAlert(QString())),
                 QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío"));
        QVERIFY(console->linesContaining(QStringLiteral("obtener conexión")).isEmpty());

        exec(QStringLiteral("DROP TABLE mesaspv"));
        // Database errors reach the caller wrapped in a fixed prefix, and they are also logged.
        const QString failure = failureOf(service->clearMesaAlert(QStringLiteral("M1")));
        QVERIFY2(failure.startsWith(
                     QStringLiteral("Error al actualizar el estado de la mesa: Exception: ")),
                 qPrintable(failure));
        QVERIFY(
            printed(QStringLiteral("DEBUG: Error al limpiar la alerta de la mesa: Exception: ")));
    }

    void completingAReservation() {
        exec(QStringLiteral("INSERT INTO reserva (mesapvn_fk, estado) VALUES ('M1', 'activa'), "
                            "('M1', 'activa'), ('M2', 'activa')"));
        // Every active reservation of M1 becomes completada, while M2's stays activa.
        await(service->clearReservation(QStringLiteral("M1")));
        QCOMPARE(rows(QStringLiteral("SELECT mesapvn_fk, estado FROM reserva ORDER BY id_reserva")),
                 (Rows{{"M1", "completada"}, {"M1", "completada"}, {"M2", "activa"}}));

        exec(QStringLiteral("DROP TABLE reserva"));
        QVERIFY(failureOf(service->clearReservation(QStringLiteral("M2")))
                    .startsWith(QStringLiteral("Error al activar la reserva: Exception: ")));
    }

    void linkingSkipsTheMainTable() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M2"));
        addTable(QStringLiteral("M3"));
        // M1 is listed among its own tables and skipped, so only M2 is hidden under M1. M3 is not
        // listed and stays untouched.
        await(service->linkEmptyTables(QStringLiteral("M1"), {"M1", "M2"}));
        QCOMPARE(rows(QStringLiteral(
                     "SELECT mesapvn, statusm, origen_mesapvn FROM mesaspv ORDER BY mesapvn")),
                 (Rows{{"M1", "1", QString()}, {"M2", "0", "M1"}, {"M3", "1", QString()}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Mesas vacías enlazadas a M1 exitosamente.")));

        // An empty selection is refused with its own message.
        QCOMPARE(failureOf(service->linkEmptyTables(QStringLiteral("M1"), {})),
                 QStringLiteral("No se seleccionaron mesas para enlazar."));
    }

    void linkingIsAllOrNothing() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M2"));
        addTable(QStringLiteral("M3"));
        // Whichever update runs first, the failure on M3 must leave no row with statusm 0, so M2's
        // change is undone too.
        failUpdatesOf(QStringLiteral("M3"));
        QVERIFY(failureOf(service->linkEmptyTables(QStringLiteral("M1"), {"M2", "M3"}))
                    .contains(QStringLiteral("mesa bloqueada")));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE statusm = 0")),
                 QStringLiteral("0"));
        QVERIFY(printed(QStringLiteral("🚨 ERROR en linkEmptyTables: ")));
    }

    // What another device did since this floor was loaded: the link is refused and changes
    // nothing.
    void linkingChecksTheTablesAsTheyAreNow_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("failure");
        QTest::newRow("main linked the other way round")
            << "UPDATE mesaspv SET statusm = 0, origen_mesapvn = 'M2' WHERE mesapvn = 'M1'"
            << "La mesa M1 ya está enlazada a otra mesa.";
        QTest::newRow("table linked elsewhere")
            << "UPDATE mesaspv SET statusm = 0, origen_mesapvn = 'M9' WHERE mesapvn = 'M2'"
            << "La mesa M2 ya está enlazada a otra mesa.";
        // A hidden table with no origin is refused with the same text as a linked one.
        QTest::newRow("table hidden") << "UPDATE mesaspv SET statusm = 0 WHERE mesapvn = 'M3'"
                                      << "La mesa M3 ya está enlazada a otra mesa.";
        QTest::newRow("order opened") << "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) "
                                         "VALUES ('M2', 'FACTESPERA', 99)"
                                      << "La mesa M2 ya tiene una orden abierta.";
        // Inserting M8 linked to M3 makes M3 the head of a group, so it cannot be linked in turn.
        QTest::newRow("table holds a group")
            << "INSERT INTO mesaspv (mesapv, mesapvn, statusm, origen_mesapvn) VALUES ('M8', "
               "'M8', 0, 'M3')"
            << "La mesa M3 ya tiene mesas enlazadas.";
        QTest::newRow("table deleted") << "DELETE FROM mesaspv WHERE mesapvn = 'M3'"
                                       << "La mesa M3 ya no existe.";
    }

    void linkingChecksTheTablesAsTheyAreNow() {
        QFETCH(QString, change);
        QFETCH(QString, failure);
        for (const char *code : {"M1", "M2", "M3"})
            addTable(QString::fromLatin1(code));
        // The change is applied before the snapshot, so the comparison shows the refused link
        // wrote nothing at all.
        exec(change);
        const Rows before = rows(QStringLiteral(
            "SELECT mesapvn, statusm, origen_mesapvn FROM mesaspv ORDER BY mesapvn"));
        QCOMPARE(failureOf(service->linkEmptyTables(QStringLiteral("M1"), {"M2", "M3"})), failure);
        QCOMPARE(rows(QStringLiteral(
                     "SELECT mesapvn, statusm, origen_mesapvn FROM mesaspv ORDER BY mesapvn")),
                 before);
    }

    // Two devices link the same two tables the other way round at the same moment: one wins,
    // the other is refused, and one table stays visible.
    void crossedLinksNeverHideBothTables() {
        addTable(QStringLiteral("B01"));
        addTable(QStringLiteral("B02"));
        // The second service races the first on the same two rows, from separate connections.
        const auto other = MySqlService::create();
        await(other->initialized());
        // Several rounds give the two futures more chances to interleave differently.
        for (int round = 0; round < 5; ++round) {
            QFuture<void> first = service->linkEmptyTables(QStringLiteral("B01"), {"B02"});
            QFuture<void> second = other->linkEmptyTables(QStringLiteral("B02"), {"B01"});
            // Between them the two failures must hold the refusal, and exactly one of the pair
            // stays visible.
            const QString failures = failureOf(first) + failureOf(second);
            QVERIFY2(failures.contains(QStringLiteral("ya está enlazada a otra mesa.")),
                     qPrintable(failures));
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE statusm = 1")),
                     QStringLiteral("1"));
            // Releasing both codes resets the pair for the next round, whichever link won.
            await(service->releaseMergedTables(QStringLiteral("B01")));
            await(service->releaseMergedTables(QStringLiteral("B02")));
        }
    }

    void releasingLinkedTables() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M2"), QStringLiteral("statusm, origen_mesapvn"),
                 QStringLiteral("0, 'M1'"));
        // M1-1 is a tipomesa 5 row linked to M1, so it is released and counted. M5, linked to M4,
        // is left alone.
        addTable(QStringLiteral("M1-1"), QStringLiteral("tipomesa, origen_mesapvn"),
                 QStringLiteral("5, 'M1'"));
        addTable(QStringLiteral("M5"), QStringLiteral("statusm, origen_mesapvn"),
                 QStringLiteral("0, 'M4'"));
        // The count is the number of rows released: M2 and M1-1 give 2.
        QCOMPARE(await(service->releaseMergedTables(QStringLiteral("M1"))), 2);
        QCOMPARE(rows(QStringLiteral(
                     "SELECT mesapvn, statusm, origen_mesapvn FROM mesaspv ORDER BY mesapvn")),
                 (Rows{{"M1", "1", QString()},
                       {"M1-1", "1", QString()},
                       {"M2", "1", QString()},
                       {"M5", "0", "M4"}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Se liberaron 2 mesas unidas a M1.")));

        // Released already (by another device): nothing to release, and it says so.
        console->clear();
        QCOMPARE(await(service->releaseMergedTables(QStringLiteral("M1"))), 0);
        QVERIFY(!printed(QStringLiteral("Se liberaron")));

        // A failure reaches the caller instead of passing for a release.
        exec(QStringLiteral("DROP TABLE mesaspv"));
        QVERIFY(failureOf(service->releaseMergedTables(QStringLiteral("M1"))).contains("mesaspv"));
        QVERIFY(printed(QStringLiteral("🚨 ERROR en releaseMergedTables: Exception: ")));
    }

    void releasingAQrCode() {
        addTable(QStringLiteral("M1"), QStringLiteral("alerta, RESERVA"), QStringLiteral("5, 2"));
        await(service->liberarQrMesa(QStringLiteral("M1")));
        // Both columns are overwritten: RESERVA 2 becomes 9 and alerta 5 becomes 1.
        QCOMPARE(rows(QStringLiteral("SELECT RESERVA, alerta FROM mesaspv")), (Rows{{"9", "1"}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Liberando QR para la mesa: M1")));
        QVERIFY(printed(QStringLiteral("DEBUG: QR de la mesa M1 liberado. Filas afectadas: 1")));
        // Releasing it again finds the table although nothing changes.
        await(service->liberarQrMesa(QStringLiteral("M1")));

        // Unlike clearMesaAlert, an unknown table is an error here, and it is logged with a
        // StackTrace line.
        QCOMPARE(failureOf(service->liberarQrMesa(QStringLiteral("M9"))),
                 QStringLiteral("No se encontró la mesa para liberar el QR."));
        QVERIFY(printed(QStringLiteral("DEBUG: Error al liberar QR de la mesa: Exception: No se "
                                       "encontró la mesa para liberar el QR.\nStackTrace: ")));
        QCOMPARE(failureOf(service->liberarQrMesa(QString())),
                 QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío"));
    }

    void movingAnOrderLeavesATrace() {
        addTable(QStringLiteral("M1"), QStringLiteral("statusm, alerta, RESERVA"),
                 QStringLiteral("1, 3, 9"));
        addTable(QStringLiteral("M4"));
        addOpenAccount(QStringLiteral("M1"), QStringLiteral("Sin cebolla"));
        exec(QStringLiteral(
            "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('M1', 'CMCM01', 17);"
            "INSERT INTO detafavea (CODCLI, NROFAVE, CODART) VALUES ('M1', 'FACTESPERA', 'A1'), "
            "('M1', 'FACTESPERA', 'A2'), ('M1', 'CMCM01', 'A1')"));

        // Arguments are the staff code, then the destination, then the source table.
        await(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                        QStringLiteral("M1")));

        // Only the open-account header moves: CODCLI becomes M4 and CODPER becomes the staff code
        // making the move.
        const QStringList header = rows(QStringLiteral(
            "SELECT CODCLI, CODPER, OBSVEN FROM maesfavea WHERE NROFAVE = 'FACTESPERA'"))[0];
        QCOMPARE(header.mid(0, 2), (QStringList{"M4", "007"}));
        // OBSVEN gains a trace in front of the old observation: day/month and time, staff code and
        // source -> destination, joined to the old text by CRLF.
        const QRegularExpressionMatch trace =
            QRegularExpression(QStringLiteral("^\\[(\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d) - 007\\] "
                                              "MOVIMIENTO: M1 -> M4\\.\r\nSin cebolla$"))
                .match(header[2]);
        QVERIFY2(trace.hasMatch(), qPrintable(header[2]));
        // The stamp carries no year, so the current one is put in before checking it lies within a
        // minute of now.
        QDateTime stamp =
            QDateTime::fromString(trace.captured(1), QStringLiteral("dd/MM HH:mm:ss"));
        stamp.setDate(QDate(QDate::currentDate().year(), stamp.date().month(), stamp.date().day()));
        QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60);

        // Open lines follow; the kitchen ticket stays with the old table code.
        QCOMPARE(
            rows(QStringLiteral("SELECT CODCLI, NROFAVE, CODART FROM detafavea ORDER BY IDFAVE")),
            (Rows{{"M4", "FACTESPERA", "A1"}, {"M4", "FACTESPERA", "A2"}, {"M1", "CMCM01", "A1"}}));
        // The kitchen ticket header stays on M1.
        QCOMPARE(scalar(QStringLiteral("SELECT CODCLI FROM maesfavea WHERE TIPFAVE = 17")),
                 QStringLiteral("M1"));
        // The source table is reset, with statusm, alerta and RESERVA all becoming 1.
        QCOMPARE(rows(QStringLiteral(
                     "SELECT statusm, alerta, RESERVA FROM mesaspv WHERE mesapvn = 'M1'")),
                 (Rows{{"1", "1", "1"}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Iniciando transacción para cambiar mesa de M1 a "
                                       "M4. Por: 007")));
        QVERIFY(printed(QStringLiteral("DEBUG: Transacción completada con éxito. Orden movida de "
                                       "M1 a M4 y trazabilidad guardada.")));

        // The order is gone from M1: moving it again finds nothing.
        QCOMPARE(failureOf(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M5"),
                                                     QStringLiteral("M1"))),
                 QStringLiteral("No se encontró la orden principal (maesfavea) para la mesa M1."));
        // The refusal is logged as a rolled-back transaction carrying the error text.
        QVERIFY(printed(QStringLiteral("🚨 ERROR en la transacción de cambio de mesa. Se hizo "
                                       "ROLLBACK. Error: Exception: No se encontró la orden")));
    }

    void movingOntoTheSameTableDoesNothing() {
        addOpenAccount(QStringLiteral("M1"), QStringLiteral("Sin cebolla"));
        // With the same source and destination the call changes nothing and prints not a single
        // console line.
        await(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M1"),
                                        QStringLiteral("M1")));
        QCOMPARE(scalar(QStringLiteral("SELECT OBSVEN FROM maesfavea")),
                 QStringLiteral("Sin cebolla"));
        QVERIFY(console->lines().isEmpty());
    }

    void movingOntoAnOccupiedTableIsRefused() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M4"));
        addOpenAccount(QStringLiteral("M1"), QStringLiteral("Sin cebolla"));
        addOpenAccount(QStringLiteral("M4"), QStringLiteral("Otra"));
        exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART) VALUES "
                            "('M1', 'FACTESPERA', 'A1')"));
        // The snapshot covers headers and detail lines, so a partial move would show in either.
        const auto snapshot = [this] {
            return rows(QStringLiteral("SELECT CODCLI, OBSVEN FROM maesfavea ORDER BY IDMFAVE")) +
                   rows(QStringLiteral("SELECT CODCLI, CODART FROM detafavea"));
        };
        const Rows before = snapshot();

        QCOMPARE(failureOf(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                                     QStringLiteral("M1"))),
                 QStringLiteral("La mesa M4 ya tiene una orden abierta."));
        QCOMPARE(snapshot(), before);
        QVERIFY(printed(QStringLiteral("🚨 ERROR en la transacción de cambio de mesa. Se hizo "
                                       "ROLLBACK. Error: Exception: La mesa M4 ya tiene una "
                                       "orden abierta.")));
    }

    // Another device opens an order on the destination while the move runs: the move waits
    // for that device's transaction and then refuses, instead of leaving two open accounts.
    void moveWaitsForAnOrderBeingOpenedOnTheDestination() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M4"));
        addOpenAccount(QStringLiteral("M1"));
        AdminConnection otherDevice(db->name());
        // The other device inserts an open account on M4 but does not commit, so its locks stay
        // held.
        otherDevice.exec(QStringLiteral("START TRANSACTION; INSERT INTO maesfavea (CODCLI, "
                                        "NROFAVE, TIPFAVE) VALUES ('M4', 'FACTESPERA', 99)"));

        QFuture<void> move = service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                                       QStringLiteral("M1"));
        // A rising lock-wait count shows the move is blocked on that transaction, not finished or
        // failed early.
        QTRY_VERIFY2(db->lockWaits() > 0, "the move did not wait for the destination's lock");
        QVERIFY(!move.isFinished());
        otherDevice.exec(QStringLiteral("COMMIT"));

        // After the commit the move sees the new account and refuses, leaving one header on each
        // table.
        QCOMPARE(failureOf(move), QStringLiteral("La mesa M4 ya tiene una orden abierta."));
        QCOMPARE(rows(QStringLiteral("SELECT CODCLI FROM maesfavea ORDER BY IDMFAVE")),
                 (Rows{{"M1"}, {"M4"}}));
    }

    void aFailedMoveChangesNothing() {
        addTable(QStringLiteral("M1"));
        addTable(QStringLiteral("M4"));
        addOpenAccount(QStringLiteral("M1"), QStringLiteral("Sin cebolla"));
        exec(QStringLiteral("INSERT INTO detafavea (CODCLI, NROFAVE, CODART) VALUES "
                            "('M1', 'FACTESPERA', 'A1')"));
        failUpdatesOf(QStringLiteral("M1")); // the last step, resetting the source table, fails

        // The failure reaches the caller with the trigger's text.
        QVERIFY(failureOf(service->changeOrderTable(QStringLiteral("007"), QStringLiteral("M4"),
                                                    QStringLiteral("M1")))
                    .contains(QStringLiteral("mesa bloqueada")));
        // The header keeps M1 and its observation with no trace, and the detail line stays on M1,
        // so every earlier step was rolled back.
        QCOMPARE(rows(QStringLiteral("SELECT CODCLI, OBSVEN FROM maesfavea")),
                 (Rows{{"M1", "Sin cebolla"}}));
        QCOMPARE(scalar(QStringLiteral("SELECT CODCLI FROM detafavea")), QStringLiteral("M1"));
    }
};

QTEST_GUILESS_MAIN(TestTables)
#include "tst_tables.moc"

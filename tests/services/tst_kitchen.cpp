#include "support/diagnostics_capture.h"
#include "support/mysql_service_probe.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;
using namespace std::chrono_literals;
Q_DECLARE_METATYPE(Value)

namespace {
const QDate day(2025, 3, 7);
}

class TestKitchen : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // CMCM01: table M1 at 12:00 with a pizza (kitchen) and 2 soft drinks (bar); CMCM02: M2 at
    // 11:30 with a soft drink; CMCM03: M3 the day before.
    void sendTickets() {
        await(service->createPreOrder(
            header(QStringLiteral("M1"), QStringLiteral("2025-03-07"), QStringLiteral("12:00:00")),
            {item(QStringLiteral("A1"), 1, QStringLiteral("Sin queso")),
             item(QStringLiteral("A2"), 2)}));
        await(service->createPreOrder(
            header(QStringLiteral("M2"), QStringLiteral("2025-03-07"), QStringLiteral("11:30:00")),
            {item(QStringLiteral("A2"), 1)}));
        await(service->createPreOrder(
            header(QStringLiteral("M3"), QStringLiteral("2025-03-06"), QStringLiteral("10:00:00")),
            {item(QStringLiteral("A1"), 1)}));
    }

    int lineId(const QString &nrofave, const QString &codart) {
        return scalar(QStringLiteral("SELECT IDFAVE FROM detafavea WHERE NROFAVE = '%1' AND "
                                     "CODART = '%2'")
                          .arg(nrofave, codart))
            .toInt();
    }

    QStringList numbers(const QList<Comanda> &comandas) {
        QStringList result;
        for (const Comanda &comanda : comandas)
            result << comanda.nrofave;
        return result;
    }

    QString states(const QString &nrofave) {
        return scalar(QStringLiteral("SELECT CONCAT_WS('|', (SELECT STATUSWD FROM maesfavea WHERE "
                                     "NROFAVE = '%1'), (SELECT GROUP_CONCAT(IFNULL(STATUSWD, "
                                     "'NULL') ORDER BY IDFAVE) FROM detafavea WHERE NROFAVE = "
                                     "'%1'))")
                          .arg(nrofave));
    }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
        sendTickets();
    }

    void cleanup() {
        service.reset();
        console.reset();
        db.reset();
    }

    void ticketsOfTheDayInTimeOrder() {
        const QList<Comanda> comandas = await(service->getActiveComandas(day));
        QCOMPARE(numbers(comandas), QStringList({"CMCM02", "CMCM01"}));
        const Comanda &first = comandas[1];
        QCOMPARE(first.codcli, QStringLiteral("M1"));
        QCOMPARE(first.fechaHora, QDateTime(day, QTime(12, 0)));
        QCOMPARE(first.comandaStatus, 1);
        QCOMPARE(first.items,
                 (QList<ComandaItem>{{lineId("CMCM01", "A1"), QStringLiteral("Pizza"), 1,
                                      QStringLiteral("Sin queso"), QStringLiteral("Cocina"), 1},
                                     {lineId("CMCM01", "A2"), QStringLiteral("Refresco"), 2,
                                      QString(), QStringLiteral("Barra"), 1}}));
        QVERIFY(await(service->getFinishedComandas(day)).isEmpty());
        QCOMPARE(numbers(await(service->getActiveComandas(day.addDays(-1)))),
                 QStringList({"CMCM03"}));
        QVERIFY(await(service->getActiveComandas(day.addDays(1))).isEmpty());
    }

    void stationFilter_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QStringList>("tickets");
        QTest::newRow("kitchen") << "Cocina" << QStringList{"CMCM01"};
        QTest::newRow("bar") << "Barra" << QStringList{"CMCM02", "CMCM01"};
        QTest::newRow("nobody's") << "Postres" << QStringList();
        QTest::newRow("every station") << "" << QStringList{"CMCM02", "CMCM01"};
    }

    // A ticket with something for the station comes with all its lines.
    void stationFilter() {
        QFETCH(QString, station);
        QFETCH(QStringList, tickets);
        const QList<Comanda> comandas = await(service->getActiveComandas(day, station));
        QCOMPARE(numbers(comandas), tickets);
        if (tickets.contains(QStringLiteral("CMCM01")))
            QCOMPARE(comandas.last().items.size(), 2);
    }

    void removedArticleIsNamedAsSuch() {
        db->admin().exec(QStringLiteral("DELETE FROM articulos WHERE codart = 'A2'"));
        const QList<Comanda> comandas = await(service->getActiveComandas(day));
        QCOMPARE(comandas[0].items[0].desart, QStringLiteral("Producto no encontrado"));
        QCOMPARE(comandas[0].items[0].ubicacion, QString());
        QCOMPARE(comandas[1].items[0].desart, QStringLiteral("Pizza"));
    }

    void ticketStateCarriesItsLines() {
        await(service->updateComandaGeneralStatus(2, QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("2|2,2"));
        QCOMPARE(await(service->getActiveComandas(day))[1].comandaStatus, 2);
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Estado general de la comanda CMCM01 actualizado a 2")));
        // Back to new: only the ticket.
        await(service->updateComandaGeneralStatus(1, QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("1|2,2"));
        await(service->updateComandaGeneralStatus(3, QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("3|3,3"));
        QCOMPARE(numbers(await(service->getActiveComandas(day))), QStringList({"CMCM02"}));
        QCOMPARE(numbers(await(service->getFinishedComandas(day))), QStringList({"CMCM01"}));
        // The open account's lines are not the kitchen's.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT STATUSWD) FROM detafavea "
                                       "WHERE NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("1"));
        QCOMPARE(failureOf(service->updateComandaGeneralStatus(2, QString())),
                 QStringLiteral("El nrofave de la comanda no puede estar vacío."));
    }

    // A station finished its line before the ticket was started from the all-stations view:
    // starting the ticket must not send that line back to the stove.
    void startingATicketKeepsFinishedLines() {
        await(service->updateItemStatusAndCheckComanda(lineId("CMCM01", "A2"), 3,
                                                       QStringLiteral("CMCM01")));
        db->admin().exec(QStringLiteral("INSERT INTO detafavea (NROFAVE, CODCLI, CODART, CANVEN, "
                                        "STATUSWD) VALUES ('CMCM01', 'M1', 'A1', 1, NULL)"));
        await(service->updateComandaGeneralStatus(2, QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("2|2,3,2"));
    }

    void lastFinishedLineFinishesTheTicket() {
        await(service->updateItemStatusAndCheckComanda(lineId("CMCM01", "A1"), 3,
                                                       QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("1|3,1"));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: Quedan 1 artículos pendientes para la comanda CMCM01")));
        await(service->updateItemStatusAndCheckComanda(lineId("CMCM01", "A2"), 3,
                                                       QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("3|3,3"));
        QVERIFY(
            console->lines().contains(QStringLiteral("✅ DEBUG: Comanda CMCM01 auto-completada.")));
    }

    // Two cooks finish the last two lines of a ticket at once. The other cook's operation is
    // played by hand up to its commit: it locked the ticket, finished its line and found one
    // line pending (this cook's). This cook's check must come after that commit and finish the
    // ticket, not count the other line as pending too.
    void lastTwoLinesFinishedAtOnceFinishTheTicket() {
        AdminConnection otherCook(db->name());
        otherCook.exec(QStringLiteral("START TRANSACTION; SELECT IDMFAVE FROM maesfavea WHERE "
                                      "NROFAVE = 'CMCM01' AND TIPFAVE = 17 FOR UPDATE; UPDATE "
                                      "detafavea SET STATUSWD = 3 WHERE IDFAVE = %1")
                           .arg(lineId(QStringLiteral("CMCM01"), QStringLiteral("A2"))));
        QCOMPARE(otherCook.scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea WHERE NROFAVE = "
                                                 "'CMCM01' AND STATUSWD != 3")),
                 QStringLiteral("1"));

        QFuture<void> mine = service->updateItemStatusAndCheckComanda(
            lineId(QStringLiteral("CMCM01"), QStringLiteral("A1")), 3, QStringLiteral("CMCM01"));
        QTRY_VERIFY(mine.isFinished() || db->lockWaits() == 1);
        otherCook.exec(QStringLiteral("COMMIT"));
        await(mine);
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("3|3,3"));
    }

    void lineWithoutStateNeverKeepsATicketOpen() {
        db->admin().exec(QStringLiteral("UPDATE detafavea SET STATUSWD = NULL WHERE NROFAVE = "
                                        "'CMCM01' AND CODART = 'A2'"));
        await(service->updateItemStatusAndCheckComanda(lineId("CMCM01", "A1"), 2,
                                                       QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("1|2,NULL"));
        await(service->updateItemStatusAndCheckComanda(lineId("CMCM01", "A1"), 3,
                                                       QStringLiteral("CMCM01")));
        QCOMPARE(states(QStringLiteral("CMCM01")), QStringLiteral("3|3,NULL"));
    }

    void lineUpdateNeedsItsKeys_data() {
        QTest::addColumn<int>("itemId");
        QTest::addColumn<QString>("nrofave");
        QTest::newRow("no line") << 0 << "CMCM01";
        QTest::newRow("no ticket") << 4 << "";
    }

    void lineUpdateNeedsItsKeys() {
        QFETCH(int, itemId);
        QFETCH(QString, nrofave);
        QCOMPARE(failureOf(service->updateItemStatusAndCheckComanda(itemId, 3, nrofave)),
                 QStringLiteral("Faltan datos para actualizar el artículo."));
    }

    void readFailureIsWrapped() {
        db->admin().exec(QStringLiteral("DROP TABLE articulos"));
        const QString message = failureOf(service->getActiveComandas(day));
        QVERIFY2(message.startsWith(
                     QStringLiteral("Error al obtener comandas por estado: Exception: Table ")),
                 qPrintable(message));
        QVERIFY(
            !console->linesContaining(QStringLiteral("🚨 DEBUG: Error en _getComandasByStatus: "))
                 .isEmpty());
    }

    void ticketTime_data() {
        QTest::addColumn<Value>("fecha");
        QTest::addColumn<Value>("hora");
        QTest::addColumn<QDateTime>("expected"); // invalid: the time of reading
        const QDateTime noon(day, QTime(12, 5, 9));
        QTest::newRow("date and duration")
            << Value(day) << Value(Value::Duration(12h + 5min + 9s)) << noon;
        QTest::newRow("date-time") << Value(QDateTime(day, QTime(23, 59)))
                                   << Value(Value::Duration(12h + 5min + 9s)) << noon;
        QTest::newRow("texts") << Value("2025-03-07") << Value("12:05:09") << noon;
        QTest::newRow("hours and minutes")
            << Value("2025-03-07") << Value("12:05") << QDateTime(day, QTime(12, 5));
        QTest::newRow("unreadable seconds")
            << Value("2025-03-07") << Value("12:05:xx") << QDateTime(day, QTime(12, 5));
        QTest::newRow("no time") << Value(day) << Value() << QDateTime(day, QTime(0, 0));
        QTest::newRow("number as time")
            << Value(day) << Value(qint64(5)) << QDateTime(day, QTime(0, 0));
        QTest::newRow("unreadable date") << Value("07/03/2025") << Value("12:05") << QDateTime();
        QTest::newRow("impossible time") << Value(day) << Value("25:00") << QDateTime();
        QTest::newRow("unreadable hours") << Value(day) << Value("ab:05") << QDateTime();
    }

    void ticketTime() {
        QFETCH(Value, fecha);
        QFETCH(Value, hora);
        QFETCH(QDateTime, expected);
        const QDateTime parsed = MySqlServiceProbe::parseFechaHora(fecha, hora);
        if (expected.isValid())
            QCOMPARE(parsed, expected);
        else
            QVERIFY(qAbs(parsed.secsTo(QDateTime::currentDateTime())) <= 2);
    }
};

QTEST_GUILESS_MAIN(TestKitchen)
#include "tst_kitchen.moc"

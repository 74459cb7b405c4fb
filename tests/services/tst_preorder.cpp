/*
 * Integration tests for the pre-order path of MySqlService, each run against a fresh seeded
 * database. init builds the database, seeds it, starts capturing diagnostics, then creates the
 * service and waits until it is initialized; cleanup releases them in reverse order. Each test
 * calls createPreOrder, or addItemsToExistingOrder once, and then checks three things through the
 * admin connection: the headers in maesfavea, the lines in detafavea and the counter in numeros.
 * It also checks the captured diagnostic lines. A successful order writes an open account
 * FACTESPERA of type 99 and a ticket named by its tracking number, of type 17, and each gets a
 * copy of every line.
 */
#include "core/preference_store.h"
#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QTest>
#include <optional>

using namespace orderfixture;
using Rows = QList<QStringList>;
// Registers PreOrderItem with the meta-type system, which QTest::addColumn<PreOrderItem> and
// QFETCH in validationFailures need.
Q_DECLARE_METATYPE(PreOrderItem)

class TestPreOrder : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    // Collects the service's printed lines, so tests can assert on DEBUG messages such as attempt
    // and cleanup reports.
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    // Values come back as strings, so money is compared as text with two decimals, such as
    // "32.90".
    Rows rows(const QString &sql) { return db->admin().rows(sql); }
    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // Everything an order writes, to show that a failure left nothing behind.
    QString writtenState() {
        // Packs header count, line count and counter into one "a|b|c" string, so a single
        // comparison shows that nothing changed.
        return scalar(QStringLiteral(
            "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM maesfavea), (SELECT COUNT(*) FROM "
            "detafavea), (SELECT nrofvcm FROM numeros))"));
    }

private slots:
    // The order matters: the schema and seed data must exist before the service is created, and
    // the service must have finished initializing before any test calls it.
    void init() {
        db.emplace();
        seed(db->admin());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    // Releases the service before the database, so no connection outlives the schema it uses.
    void cleanup() {
        service.reset();
        console.reset();
        db.reset();
    }

    void writesOpenAccountAndTicket() {
        // Uses a day-first date, which is stored as 2025-03-07.
        PreOrderHeader order = header(QStringLiteral("M1"), QStringLiteral("07/03/2025"));
        // The bare newline is stored as CRLF, as the expected OBSVEN in common shows.
        order.observacion = QStringLiteral("Junto a\nla ventana");
        order.totcanv = 6;
        order.mtoefe = 999.0; // the cart's figure; the written totals come from the lines
        // The item arguments are read back as CODART, CANVEN, DESSER, TIPVEND and PREVENR. PREVEN
        // is not passed here and is taken from the article (10.00 for A1).
        const PreOrderResult result = await(service->createPreOrder(
            order, {item(QStringLiteral("A1"), 2, QStringLiteral("Sin queso"), 2, 11.6),
                    item(QStringLiteral("A2"), 3, QString(), 1, 2.9),
                    item(QStringLiteral("A3"), 1, QStringLiteral("Fría"), 1, 1.0)}));
        // Empty series and counter 0 give CMCM01, as in trackingNumbers.
        QCOMPARE(result.seguimiento, QStringLiteral("CMCM01"));
        // 2 + 3 + 1 units.
        QCOMPARE(result.totitem, qint64(6));
        // Taxes of the taxed lines plus the whole untaxed type-6 line.
        QCOMPARE(result.totivav, 3.2 + 1.2 + 1.0);

        // 20 + 7.50 at 16 % and 1 untaxed: base 28.50, tax 4.40, total 32.90 on both headers.
        const QString headers = QStringLiteral(
            "SELECT NROFAVE, TIPFAVE, OBSVEN, FECFAVE, FECFAVT, FECHA, HORA, MTOEFE, TOTCANV, "
            "TOTIVAV, SUBTOTV, TOTEXEV, TOTEXCV, SUBTOTIV, SUBTOTVG, SUBTOTVR, SUBTOTVA, IVATOTVG, "
            "IVATOTVR, IVATOTVA, SUBTOTICUI, TOTICUI, TOTISCVR, TOTISCVP, CODPER, STATUSIC, "
            "STATUSU FROM maesfavea WHERE CODCLI = 'M1' ORDER BY TIPFAVE DESC");
        // The columns from OBSVEN to CODPER are the same on both headers. The headers differ only
        // in name, type (99 or 17) and STATUSIC (1 or 0). TOTIVAV here is 4.40, while the result
        // reports 5.40, because the header leaves out the untaxed type-6 amount, which sits in
        // SUBTOTIV (1.00). SUBTOTVG is 27.50, which is 20.00 + 7.50.
        const QStringList common = {QStringLiteral("Junto a\r\nla ventana"),
                                    "2025-03-07",
                                    "2025-03-07",
                                    "2025-03-07",
                                    "13:45:10",
                                    "32.90",
                                    "6",
                                    "4.40",
                                    "28.50",
                                    "0.00",
                                    "0.00",
                                    "1.00",
                                    "27.50",
                                    "0.00",
                                    "0.00",
                                    "4.40",
                                    "0.00",
                                    "0.00",
                                    "0.00",
                                    "0.00",
                                    "0.00",
                                    "0.00",
                                    "007"};
        // ORDER BY TIPFAVE DESC puts the open account (99) before the ticket (17).
        QCOMPARE(rows(headers),
                 (Rows{QStringList{"FACTESPERA", "99"} + common + QStringList{"1", "2"},
                       QStringList{"CMCM01", "17"} + common + QStringList{"0", "2"}}));

        const QString lines = QStringLiteral(
            "SELECT NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, ISCVEN, ICUI, DESSER, "
            "FECFACHAB, HORFACHAB, NROCOMR, TIPVEND FROM detafavea WHERE CODCLI = 'M1' ORDER BY "
            "IDFAVE");
        // Each values row holds 10 entries and gets NROFAVE in front. The three inserts at
        // positions 10 to 12 place the date, time and NROCOMR before TIPVEND, which moves TIPVEND
        // to the last column as the query selects it.
        const auto line = [](const QString &nrofave, const QString &nrocomr,
                             const QStringList &values) {
            QStringList row = QStringList{nrofave} + values;
            row.insert(10, QStringLiteral("2025-03-07"));
            row.insert(11, QStringLiteral("13:45:10"));
            row.insert(12, nrocomr);
            return row;
        };
        // TIVAV 2 carries IVAVEN 16.00. Type 6 (A3) carries 0.00. PREVENR keeps the figure given
        // in the item.
        const QList<QStringList> values = {
            {"A1", "2", "10.00", "11.60", "2", "16.00", "0.00", "0", "Sin queso", "2"},
            {"A2", "3", "2.50", "2.90", "2", "16.00", "0.00", "0", "", "1"},
            {"A3", "1", "1.00", "1.00", "6", "0.00", "0.00", "0", "Fría", "1"}};
        Rows expected;
        for (const QStringList &v : values)
            expected << line(QStringLiteral("FACTESPERA"), QStringLiteral("CMCM01"), v);
        for (const QStringList &v : values)
            expected << line(QStringLiteral("CMCM01"), QString(""), v);
        QCOMPARE(rows(lines), expected);
        // The counter advanced from 0 to 1 when CMCM01 was issued.
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("1"));

        // The open account's total is the one every later recomputation gives: base plus tax.
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT CAST(SUM(PREVEN * CANVEN * (1 + IVAVEN / 100)) AS DECIMAL(15,2)) = "
                     "(SELECT MTOEFE FROM maesfavea WHERE CODCLI = 'M1' AND TIPFAVE = 99) FROM "
                     "detafavea WHERE CODCLI = 'M1' AND NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("1"));

        // Each expected message must appear somewhere in the capture. QVERIFY2 names the missing
        // one when the check fails.
        for (const QString &expectedLine :
             {QStringLiteral("DEBUG: Iniciando validaciones para createPreOrder..."),
              QStringLiteral("DEBUG: [Limpieza] No se encontraron duplicados de FACTESPERA."),
              QStringLiteral("DEBUG: [Intento #1] Transacción iniciada para mesapvn: M1"),
              QStringLiteral("DEBUG: Mesa M1 validada"),
              QStringLiteral("DEBUG: Validando artículos: A1, A2, A3"),
              QStringLiteral("DEBUG: Seguimiento generado: CMCM01"),
              QStringLiteral("DEBUG: nrofvcm actualizado, filas afectadas: 1"),
              QStringLiteral("✅ DEBUG: [Intento #1] Pre-orden creada exitosamente: CMCM01. "
                             "Transacción confirmada.")})
            QVERIFY2(console->lines().contains(expectedLine), qPrintable(expectedLine));
    }

    // One line of each tax type: where its amount and its tax go in the header, and what the
    // result reports.
    void totalsByTaxType_data() {
        // Each row orders a single article, so both headers carry the same totals.
        // GROUP_CONCAT(DISTINCT ...) then yields a single value, while disagreeing headers would
        // yield two values joined by a comma.
        QTest::addColumn<QString>("codart");
        QTest::addColumn<int>("canven");
        // SUBTOTV, SUBTOTVG, IVATOTVG, SUBTOTVR, IVATOTVR, SUBTOTVA, IVATOTVA, TOTEXEV,
        // TOTEXCV, SUBTOTIV, TOTIVAV, MTOEFE
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<QString>("ivaven");
        QTest::addColumn<double>("resultIva");
        // 3 × 2.50 = 7.50, and 16 % of that is 1.20, which makes MTOEFE 8.70. Only the general
        // columns are filled.
        QTest::newRow("general 2.5 x 3 at 16 %")
            << "A2" << 3 << "7.50|7.50|1.20|0.00|0.00|0.00|0.00|0.00|0.00|0.00|1.20|8.70"
            << "16.00" << 1.2;
        // 5.00 at 8 % is 0.40, which lands in SUBTOTVR and IVATOTVR.
        QTest::newRow("reduced") << "A4" << 1
                                 << "5.00|0.00|0.00|5.00|0.40|0.00|0.00|0.00|0.00|0.00|0.40|5.40"
                                 << "8.00" << 0.4;
        // 20.00 at 31 % is 6.20, which lands in SUBTOTVA and IVATOTVA.
        QTest::newRow("additional")
            << "A5" << 1 << "20.00|0.00|0.00|0.00|0.00|20.00|6.20|0.00|0.00|0.00|6.20|26.20"
            << "31.00" << 6.2;
        // 2 × 3.00 goes to TOTEXEV and SUBTOTIV with no tax.
        QTest::newRow("type 1") << "A6" << 2
                                << "6.00|0.00|0.00|0.00|0.00|0.00|0.00|6.00|0.00|6.00|0.00|6.00"
                                << "0.00" << 0.0;
        // Type 5 goes to TOTEXCV and SUBTOTIV instead.
        QTest::newRow("type 5") << "A7" << 1
                                << "4.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|4.00|4.00|0.00|4.00"
                                << "0.00" << 0.0;
        // Type 6 counts only in SUBTOTIV in the header, yet the result reports its whole amount,
        // 3.00, as tax.
        QTest::newRow("type 6") << "A3" << 3
                                << "3.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|3.00|0.00|3.00"
                                << "0.00" << 3.0;
        // An unknown type keeps its amount only in SUBTOTV and MTOEFE. It is also logged, and it
        // is stored as TIVAV 0.
        QTest::newRow("type 9 counts as 0")
            << "A9" << 1 << "4.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|4.00"
            << "0.00" << 0.0;
        // A NULL type behaves like type 9 but produces no warning.
        QTest::newRow("NULL type counts as 0")
            << "A0" << 1 << "7.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|7.00"
            << "0.00" << 0.0;
    }

    void totalsByTaxType() {
        QFETCH(QString, codart);
        QFETCH(int, canven);
        QFETCH(QString, amounts);
        QFETCH(QString, ivaven);
        QFETCH(double, resultIva);
        const PreOrderResult result =
            await(service->createPreOrder(header(QStringLiteral("M1")), {item(codart, canven)}));
        QCOMPARE(result.totivav, resultIva);
        QCOMPARE(scalar(QStringLiteral(
                     "SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', SUBTOTV, SUBTOTVG, IVATOTVG, "
                     "SUBTOTVR, IVATOTVR, SUBTOTVA, IVATOTVA, TOTEXEV, TOTEXCV, SUBTOTIV, "
                     "TOTIVAV, MTOEFE)) FROM maesfavea")),
                 amounts);
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT IVAVEN) FROM detafavea")),
                 ivaven);
        // Only A9 must produce the invalid-type warning. The NULL row checks that no warning
        // appears for it.
        const bool warned = !console
                                 ->linesContaining(QStringLiteral(
                                     "DEBUG: Advertencia: Valor de IVA inválido para codart A9: "
                                     "9. Usando 0."))
                                 .isEmpty();
        QCOMPARE(warned, codart == u"A9");
        if (codart == u"A9")
            QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT TIVAV) FROM detafavea")),
                     QStringLiteral("0"));
    }

    // These failures return the bare message, with no "tras N intentos" prefix.
    void checksBeforeTheDatabase_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("codper");
        QTest::addColumn<bool>("withItems");
        QTest::addColumn<QString>("message");
        QTest::newRow("no items") << "M1"
                                  << "007" << false << "La lista de ítems no puede estar vacía";
        QTest::newRow("no table") << ""
                                  << "007" << true << "Falta codcli (mesapvn)";
        QTest::newRow("no staff") << "M1"
                                  << "" << true << "El campo codper no puede estar vacío";
    }

    void checksBeforeTheDatabase() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, codper);
        QFETCH(bool, withItems);
        QFETCH(QString, message);
        // The header takes the fixture's default date. Only the table and codper vary.
        PreOrderHeader order = header(mesapvn);
        order.codper = codper;
        const QList<PreOrderItem> items =
            withItems ? QList{item(QStringLiteral("A1"), 1)} : QList<PreOrderItem>();
        QCOMPARE(failureOf(service->createPreOrder(order, items)), message);
        // No cleanup or attempt line is logged, so these checks end the call before any cleanup or
        // transaction starts.
        QVERIFY(console->linesContaining(QStringLiteral("[Limpieza]")).isEmpty());
        QVERIFY(console->linesContaining(QStringLiteral("[Intento #")).isEmpty());
    }

    // Validation failures end the first attempt at once and leave nothing written.
    void validationFailures_data() {
        // Every row also sends a valid A2 line first, so a batch that is partly valid must still
        // write nothing.
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<PreOrderItem>("line");
        QTest::addColumn<QString>("reason");
        const PreOrderItem pizza = item(QStringLiteral("A1"), 1);
        // A linked table such as L1 is refused with the same message as a table that does not
        // exist.
        QTest::newRow("linked table")
            << "L1"
            << "2025-03-07" << pizza << "Mesa L1 no encontrada o no activa";
        QTest::newRow("unknown table")
            << "M99"
            << "2025-03-07" << pizza << "Mesa M99 no encontrada o no activa";
        QTest::newRow("unknown article") << "M1"
                                         << "2025-03-07" << item(QStringLiteral("ZZ"), 1)
                                         << "Artículo ZZ no encontrado o no activo";
        QTest::newRow("no units") << "M1"
                                  << "2025-03-07" << item(QStringLiteral("A1"), 0)
                                  << "Cantidad inválida para artículo A1: 0";
        PreOrderItem negative = pizza;
        negative.preven = -1.5;
        QTest::newRow("negative price")
            << "M1"
            << "2025-03-07" << negative << "Precio inválido para artículo A1: -1.5";
        // Only DD/MM/YYYY and YYYY-MM-DD pass. An unpadded day and month, or a time appended to
        // the date, is refused.
        QTest::newRow("short date") << "M1"
                                    << "7/3/2025" << pizza << "Formato de fecha inválido: 7/3/2025";
        QTest::newRow("date-time")
            << "M1"
            << "2025-03-07 10:00" << pizza << "Formato de fecha inválido: 2025-03-07 10:00";
    }

    void validationFailures() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, fecha);
        QFETCH(PreOrderItem, line);
        QFETCH(QString, reason);
        // The state is taken before the call so it can be compared with the state after a failed
        // call.
        const QString before = writtenState();
        QCOMPARE(failureOf(service->createPreOrder(header(mesapvn, fecha),
                                                   {item(QStringLiteral("A2"), 1), line})),
                 QStringLiteral("No se pudo crear la orden tras 1 intentos: ") + reason);
        QCOMPARE(writtenState(), before);
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: [Intento #1] Transacción revertida.")));
        QVERIFY(console->linesContaining(QStringLiteral("[Intento #2]")).isEmpty());
        // A validation failure is not reported as a MySQL error.
        QVERIFY(console->linesContaining(QStringLiteral("Error MySQL detectado")).isEmpty());
    }

    void acceptedDates_data() {
        QTest::addColumn<QString>("fecha");
        QTest::newRow("day first") << "07/03/2025";
        QTest::newRow("iso") << "2025-03-07";
    }

    // Both accepted forms must normalize to the same ISO date on every date column of the headers
    // and the lines.
    void acceptedDates() {
        QFETCH(QString, fecha);
        await(service->createPreOrder(header(QStringLiteral("M1"), fecha),
                                      {item(QStringLiteral("A1"), 1)}));
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', FECFAVE, "
                                       "FECFAVT, FECHA)) FROM maesfavea")),
                 QStringLiteral("2025-03-07|2025-03-07|2025-03-07"));
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT FECFACHAB) FROM detafavea")),
                 QStringLiteral("2025-03-07"));
    }

    void trackingNumbers_data() {
        QTest::addColumn<QString>("serie");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QString>("seguimiento");
        // The tracking number is "CM", then the trimmed series, or "CM" again when the series is
        // blank, then the counter plus one. Numbers below 10 get a leading zero, and the number is
        // never cut. So " B2 " with 9 gives CMB210, and "A" with 99 gives CMA100.
        QTest::newRow("first ticket") << "" << 0 << "CMCM01";
        QTest::newRow("counter 7, series A") << "A" << 7 << "CMA08";
        QTest::newRow("counter 99, series A") << "A" << 99 << "CMA100";
        QTest::newRow("blank series") << "  " << 41 << "CMCM42";
        QTest::newRow("series trimmed") << " B2 " << 9 << "CMB210";
    }

    void trackingNumbers() {
        QFETCH(QString, serie);
        QFETCH(int, counter);
        QFETCH(QString, seguimiento);
        // The series is read from the preference store, and the counter from the database.
        PreferenceStore::instance().setString(QStringLiteral("mysql_serie"), serie);
        db->admin().exec(QStringLiteral("UPDATE numeros SET nrofvcm = %1").arg(counter));
        const PreOrderResult result = await(
            service->createPreOrder(header(QStringLiteral("M2")), {item(QStringLiteral("A1"), 1)}));
        QCOMPARE(result.seguimiento, seguimiento);
        QCOMPARE(rows(QStringLiteral("SELECT NROFAVE FROM maesfavea WHERE TIPFAVE = 17")),
                 (Rows{{seguimiento}}));
        // The open account's lines carry the new ticket number in NROCOMR.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT NROCOMR) FROM detafavea "
                                       "WHERE NROFAVE = 'FACTESPERA'")),
                 seguimiento);
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")),
                 QString::number(counter + 1));
    }

    void missingCounterFails_data() {
        QTest::addColumn<QString>("setup");
        // A missing row and a NULL value produce the same failure.
        QTest::newRow("no row") << "DELETE FROM numeros";
        QTest::newRow("NULL") << "UPDATE numeros SET nrofvcm = NULL";
    }

    void missingCounterFails() {
        QFETCH(QString, setup);
        db->admin().exec(setup);
        QCOMPARE(
            failureOf(service->createPreOrder(header(QStringLiteral("M1")),
                                              {item(QStringLiteral("A1"), 1)})),
            QStringLiteral(
                "No se pudo crear la orden tras 1 intentos: No se encontró el contador nrofvcm"));
        // No line may survive the failed attempt.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM detafavea")), QStringLiteral("0"));
    }

    // A connection that cannot be had is not retried by the order: the acquisition has its
    // own retries.
    void unreachableServerFailsAtOnce() {
        // Port 1 refuses connections. Emptying the pools makes the next call open a new connection
        // with that port rather than reuse an old one.
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        TestDatabase::emptyPools();
        const QString message = failureOf(
            service->createPreOrder(header(QStringLiteral("M1")), {item(QStringLiteral("A1"), 1)}));
        // The connection error text is passed on whole after the attempt prefix, and it ends with
        // the host and port.
        QVERIFY2(message.startsWith(QStringLiteral(
                     "No se pudo crear la orden tras 1 intentos: DEBUG: Error MySQL: ")),
                 qPrintable(message));
        QVERIFY(
            message.endsWith(QStringLiteral("No se puede conectar al servidor en 127.0.0.1:1.")));
        QVERIFY(console->linesContaining(QStringLiteral("Error MySQL detectado")).isEmpty());
        QVERIFY(console->linesContaining(QStringLiteral("[Intento #2]")).isEmpty());
    }

    // Without a unique key on the lines, both lines of the same article are kept.
    void sameArticleTwice() {
        // The same article appears twice with different quantities and notes. The validation log
        // lists it twice.
        await(service->createPreOrder(header(QStringLiteral("M1")),
                                      {item(QStringLiteral("A1"), 1, QStringLiteral("Sin queso")),
                                       item(QStringLiteral("A1"), 2)}));
        QCOMPARE(console->lines().contains(QStringLiteral("DEBUG: Validando artículos: A1, A1")),
                 true);
        QCOMPARE(
            rows(QStringLiteral("SELECT NROFAVE, CANVEN, DESSER FROM detafavea ORDER BY IDFAVE")),
            (Rows{{"FACTESPERA", "1", "Sin queso"},
                  {"FACTESPERA", "2", ""},
                  {"CMCM01", "1", "Sin queso"},
                  {"CMCM01", "2", ""}}));
        // 3 units × 10.00 gives 30.00, plus 4.80 tax, for 34.80.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', SUBTOTV, "
                                       "IVATOTVG, MTOEFE)) FROM maesfavea")),
                 QStringLiteral("30.00|4.80|34.80"));
    }

    // Amounts are kept within what the money columns hold; quantities are written as given.
    void amountsAreClamped() {
        // Type 6 makes BIG untaxed. 2 × 60,000,000.00 = 120,000,000.00, which is above
        // 99,999,999.99.
        db->admin().exec(QStringLiteral(
            "INSERT INTO articulos (codart, desart, preart1, iva) VALUES ('BIG', 'Yate', "
            "60000000.00, 6)"));
        await(service->createPreOrder(header(QStringLiteral("M1")),
                                      {item(QStringLiteral("BIG"), 2, {}, 1, 250'000'000.0),
                                       item(QStringLiteral("A1"), 1, {}, 1, -3.0)}));
        // PREVEN keeps the article price. PREVENR is limited to the range 0.00 to 99999999.99:
        // 250,000,000 becomes 99999999.99 and -3 becomes 0.00. CANVEN stays 2.
        QCOMPARE(rows(QStringLiteral("SELECT CODART, CANVEN, PREVEN, PREVENR FROM detafavea "
                                     "WHERE NROFAVE = 'FACTESPERA' ORDER BY IDFAVE")),
                 (Rows{{"BIG", "2", "60000000.00", "99999999.99"}, {"A1", "1", "10.00", "0.00"}}));
        // SUBTOTV, SUBTOTIV and MTOEFE hit the cap, and A1 still adds its 10.00 and 1.60 tax to
        // the general columns.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(DISTINCT CONCAT_WS('|', SUBTOTV, "
                                       "SUBTOTIV, SUBTOTVG, IVATOTVG, MTOEFE)) FROM maesfavea")),
                 QStringLiteral("99999999.99|99999999.99|10.00|1.60|99999999.99"));
    }

    // Older duplicate open headers of the table and its kitchen tickets left without lines are
    // removed before the new batch is written, by a new order as by an addition; the lines stay.
    void duplicatesAreCleanedFirst_data() {
        QTest::addColumn<bool>("newOrder");
        QTest::newRow("new order") << true;
        QTest::newRow("added items") << false;
    }

    void duplicatesAreCleanedFirst() {
        QFETCH(bool, newOrder);
        // Three open headers of M2 are seeded. 11 is the latest by date and time, because 12 has
        // the highest ID but the earliest date, so 10 and 12 must go. For the tickets, CMCM50 is a
        // duplicate with a line, CMCM51 a duplicate without lines, CMCM52 a single ticket without
        // lines, and CMCM53 belongs to M1.
        db->admin().exec(QStringLiteral(
            "INSERT INTO maesfavea (IDMFAVE, CODCLI, NROFAVE, TIPFAVE, FECFAVE, HORA) VALUES "
            "(10, 'M2', 'FACTESPERA', 99, '2025-03-07', '12:00:00'), "
            "(11, 'M2', 'FACTESPERA', 99, '2025-03-07', '13:00:00'), "
            "(12, 'M2', 'FACTESPERA', 99, '2025-03-06', '23:00:00'), "
            "(20, 'M2', 'CMCM50', 17, NULL, NULL), (21, 'M2', 'CMCM50', 17, NULL, NULL), "
            "(22, 'M2', 'CMCM51', 17, NULL, NULL), (23, 'M2', 'CMCM51', 17, NULL, NULL), "
            "(24, 'M2', 'CMCM52', 17, NULL, NULL), (25, 'M1', 'CMCM53', 17, NULL, NULL);"
            "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, TIVAV, IVAVEN) VALUES "
            "('M2', 'FACTESPERA', 'A1', 1, 10, 2, 16), ('M2', 'CMCM50', 'A1', 1, 10, 2, 16)"));
        if (newOrder)
            await(service->createPreOrder(header(QStringLiteral("M2")),
                                          {item(QStringLiteral("A2"), 2)}));
        else
            await(service->addItemsToExistingOrder(QStringLiteral("007"), QStringLiteral("M2"),
                                                   {item(QStringLiteral("A2"), 2)}, QString()));
        // The removed IDs are 10 and 12, which shows the choice is made by date and time rather
        // than by ID.
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: [Limpieza] Eliminando 2 cabeceras FACTESPERA (IDs: [10, 12]) y "
                           "sus detalles.")));
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: [Limpieza] Procesando 2 grupos de comandas duplicadas.")));
        // Three tickets are removed: 22, 23 and 24. Tickets 20 and 21 of CMCM50 stay because
        // CMCM50 has a line. Ticket 25 stays because it belongs to another table.
        QVERIFY(console->lines().contains(
            QStringLiteral("DEBUG: [Limpieza] Eliminadas 3 comandas vacías.")));
        // Limiting the query to IDs up to 25 checks only the seeded headers.
        QCOMPARE(
            rows(QStringLiteral("SELECT IDMFAVE, NROFAVE FROM maesfavea WHERE IDMFAVE <= 25 "
                                "ORDER BY IDMFAVE")),
            (Rows{{"11", "FACTESPERA"}, {"20", "CMCM50"}, {"21", "CMCM50"}, {"25", "CMCM53"}}));
        // The remaining open header now carries both lines: 10 + 5 at 16 %.
        QCOMPARE(
            scalar(QStringLiteral(
                "SELECT CONCAT_WS('|', SUBTOTV, TOTIVAV, MTOEFE, TOTCANV) FROM maesfavea WHERE "
                "IDMFAVE = 11")),
            QStringLiteral("15.00|2.40|17.40|3"));
    }
};

// Builds main without a GUI application, because the tests need no widgets.
QTEST_GUILESS_MAIN(TestPreOrder)
#include "tst_preorder.moc"

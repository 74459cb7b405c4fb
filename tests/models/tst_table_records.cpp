/*
 * Checks how table, reservation and waiting-list records are read from database rows. Helpers
 * build a Row from column/value pairs, a floor row for a free table M1 with selected overrides,
 * and the MesaPv expected for that row. toString lets QCOMPARE print a MesaPv when a comparison
 * fails. Data rows cover the table kind flags, alert states, reservation columns, texts sent as
 * bytes and numbers sent as text, unparsable values, and columns that are all NULL or absent.
 * Other slots cover the status-poll copy, Reserva and ClienteEspera parsing, and one test that
 * reads real rows from a test database.
 */
#include "core/app_error.h"
#include "db/mysql_connection.h"
#include "models/cliente_espera.h"
#include "models/mesa_pv.h"
#include "models/reserva.h"
#include "support/test_database.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

using Fields = QList<std::pair<QString, Value>>;

// The values share one column list held by a shared pointer, and they stay in the same order as
// the columns.
Row rowOf(const Fields &fields) {
    auto columns = std::make_shared<QStringList>();
    QList<Value> values;
    for (const auto &[column, value] : fields) {
        columns->append(column);
        values.append(value);
    }
    return Row(columns, values);
}

// A row of the floor load for table M1: free, visible, no reservation.
Fields floorRow(const Fields &changes = {}) {
    Fields fields{{QStringLiteral("mesapv"), QStringLiteral("01")},
                  {QStringLiteral("permesapv"), QStringLiteral("Ana")},
                  {QStringLiteral("filtrom"), qint64(2)},
                  {QStringLiteral("statusm"), qint64(1)},
                  {QStringLiteral("mesapvn"), QStringLiteral("M1")},
                  {QStringLiteral("ocupado"), qint64(0)},
                  {QStringLiteral("alerta"), qint64(1)},
                  {QStringLiteral("tipomesa"), qint64(1)},
                  {QStringLiteral("ubicamesa"), QStringLiteral("Salón")},
                  {QStringLiteral("origen_mesapvn"), Value()},
                  {QStringLiteral("id_reserva"), Value()},
                  {QStringLiteral("nombre_cliente"), Value()},
                  {QStringLiteral("telefono_cliente"), Value()},
                  {QStringLiteral("cantidad_personas"), Value()},
                  {QStringLiteral("fecha_reserva"), Value()},
                  {QStringLiteral("hora_reserva"), Value()}};
    // Changes only replace columns that already exist and never add one, so every override must
    // name a column listed above.
    for (const auto &[column, value] : changes)
        std::find_if(fields.begin(), fields.end(), [&](const auto &f) {
            return f.first == column;
        })->second = value;
    return fields;
}

// The expected result of floorRow(). With id_reserva NULL, reserva is 1, and with ocupado 0 and
// tipomesa 1 every flag stays false.
MesaPv freeTable() {
    MesaPv mesa;
    mesa.mesapv = QStringLiteral("01");
    mesa.permesapv = QStringLiteral("Ana");
    mesa.mesapvn = QStringLiteral("M1");
    mesa.filtrom = 2;
    mesa.statusm = 1;
    mesa.alerta = 1;
    mesa.reserva = 1;
    mesa.ubicamesa = QStringLiteral("Salón");
    return mesa;
}

// Copies freeTable and applies one edit, so each data row states only how it differs from the free
// table.
template<typename Change>
MesaPv freeTableWith(Change change) {
    MesaPv mesa = freeTable();
    change(mesa);
    return mesa;
}

} // namespace

// QTest calls this to print a MesaPv when QCOMPARE fails. It lists every field the comparison
// covers, and each multi-string arg fills the lowest remaining placeholders in one pass.
char *toString(const MesaPv &m) {
    return QTest::toString(
        QStringLiteral("MesaPv(%1|%2|%3 filtrom %4 statusm %5 alerta %6 ocup %7 pend %8 deliv %9 "
                       "abierta %10 fantasma %11 precuenta %12 feria %13 cortesia %14 reserva %15 "
                       "origen %16 cliente %17|%18|%19 fecha %20 hora %21 ubica %22)")
            .arg(m.mesapv, m.permesapv, m.mesapvn)
            .arg(m.filtrom)
            .arg(m.statusm)
            .arg(m.alerta)
            .arg(m.isOcupada)
            .arg(m.isPendiente)
            .arg(m.isDelivery)
            .arg(m.isMesaAbierta)
            .arg(m.isFantasma)
            .arg(m.isPreCuenta)
            .arg(m.isFeria)
            .arg(m.isCortesia)
            .arg(m.reserva)
            .arg(m.origenMesapvn, m.nombreCliente, m.telefonoCliente)
            .arg(m.cantidadPersonas)
            .arg(m.fechaReserva, m.horaReserva, m.ubicamesa));
}

// Lets the data table carry Fields and MesaPv columns through QVariant.
Q_DECLARE_METATYPE(Fields)
Q_DECLARE_METATYPE(MesaPv)

class TestTableRecords : public QObject {
    Q_OBJECT

private slots:
    void mesaFromFloorRow_data() {
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<MesaPv>("expected");

        QTest::newRow("free table") << floorRow() << freeTable();
        // alerta given as the text "3" is still read as a number, and it sets isPreCuenta.
        QTest::newRow("pre-bill alert stored as text")
            << floorRow({{QStringLiteral("alerta"), QStringLiteral("3")}})
            << freeTableWith([](MesaPv &m) {
                   m.alerta = 3;
                   m.isPreCuenta = true;
               });
        // alerta 2 sets isPendiente, and ocupado 2 still sets isOcupada.
        QTest::newRow("waiter called, occupied twice")
            << floorRow(
                   {{QStringLiteral("alerta"), qint64(2)}, {QStringLiteral("ocupado"), qint64(2)}})
            << freeTableWith([](MesaPv &m) {
                   m.alerta = 2;
                   m.isPendiente = true;
                   m.isOcupada = true;
               });
        // tipomesa 5 sets isFantasma, while ubicamesa and origen_mesapvn are copied as given.
        QTest::newRow("ghost table")
            << floorRow({{QStringLiteral("tipomesa"), qint64(5)},
                         {QStringLiteral("ubicamesa"), QStringLiteral("Fantasma")},
                         {QStringLiteral("origen_mesapvn"), QStringLiteral("M9")}})
            << freeTableWith([](MesaPv &m) {
                   m.isFantasma = true;
                   m.ubicamesa = QStringLiteral("Fantasma");
                   m.origenMesapvn = QStringLiteral("M9");
               });
        // Fair is recognized either by the location text, here in capitals, or by tipomesa 8 in
        // the next row.
        QTest::newRow("fair by location in capitals")
            << floorRow({{QStringLiteral("ubicamesa"), QStringLiteral("FERIA")}})
            << freeTableWith([](MesaPv &m) {
                   m.isFeria = true;
                   m.ubicamesa = QStringLiteral("FERIA");
               });
        QTest::newRow("fair by kind") << floorRow({{QStringLiteral("tipomesa"), qint64(8)}})
                                      << freeTableWith([](MesaPv &m) { m.isFeria = true; });
        // tipomesa 2, 3 and 9 each set a single flag: delivery, open table and courtesy.
        QTest::newRow("delivery") << floorRow({{QStringLiteral("tipomesa"), qint64(2)}})
                                  << freeTableWith([](MesaPv &m) { m.isDelivery = true; });
        QTest::newRow("open table") << floorRow({{QStringLiteral("tipomesa"), qint64(3)}})
                                    << freeTableWith([](MesaPv &m) { m.isMesaAbierta = true; });
        QTest::newRow("courtesy") << floorRow({{QStringLiteral("tipomesa"), qint64(9)}})
                                  << freeTableWith([](MesaPv &m) { m.isCortesia = true; });
        // A non-NULL id_reserva makes reserva 2 instead of 1. The date is written as dd/MM/yyyy,
        // and the time, sent as a duration since midnight, becomes HH:mm.
        QTest::newRow("reserved at 19:05 on 7 March 2025")
            << floorRow({{QStringLiteral("id_reserva"), qint64(4)},
                         {QStringLiteral("nombre_cliente"), QStringLiteral("Luisa")},
                         {QStringLiteral("telefono_cliente"), QStringLiteral("0414")},
                         {QStringLiteral("cantidad_personas"), qint64(6)},
                         {QStringLiteral("fecha_reserva"), QDate(2025, 3, 7)},
                         {QStringLiteral("hora_reserva"), Value::Duration(19h + 5min)}})
            << freeTableWith([](MesaPv &m) {
                   m.reserva = 2;
                   m.nombreCliente = QStringLiteral("Luisa");
                   m.telefonoCliente = QStringLiteral("0414");
                   m.cantidadPersonas = 6;
                   m.fechaReserva = QStringLiteral("07/03/2025");
                   m.horaReserva = QStringLiteral("19:05");
               });
        // A byte-array text, a numeric text and a decimal value read the same as plain text and
        // integers.
        QTest::newRow("texts as bytes, numbers as text")
            << floorRow({{QStringLiteral("mesapvn"), QByteArray("M1")},
                         {QStringLiteral("filtrom"), QStringLiteral("2")},
                         {QStringLiteral("statusm"), Value::Decimal{QStringLiteral("1")}}})
            << freeTable();
        // A non-numeric text, or a value of another kind such as a date, reads as 0 instead of
        // failing.
        QTest::newRow("unparsable numbers")
            << floorRow({{QStringLiteral("filtrom"), QStringLiteral("dos")},
                         {QStringLiteral("alerta"), QDate(2025, 1, 1)}})
            << freeTableWith([](MesaPv &m) {
                   m.filtrom = 0;
                   m.alerta = 0;
               });

        // With every column NULL or missing, all fields take their defaults except reserva. It is
        // 1, the same as for a table without a reservation.
        MesaPv empty;
        empty.reserva = 1;
        Fields nulls = floorRow();
        for (auto &field : nulls)
            field.second = Value();
        QTest::newRow("every column NULL") << nulls << empty;
        QTest::newRow("columns absent") << Fields{} << empty;
    }

    void mesaFromFloorRow() {
        QFETCH(Fields, fields);
        QFETCH(MesaPv, expected);
        QCOMPARE(MesaPv::fromJson(rowOf(fields)), expected);
    }

    void statusPollChangesOnlyTheState() {
        const MesaPv reserved = MesaPv::fromJson(
            rowOf(floorRow({{QStringLiteral("id_reserva"), qint64(4)},
                            {QStringLiteral("tipomesa"), qint64(2)},
                            {QStringLiteral("alerta"), qint64(3)},
                            {QStringLiteral("ocupado"), qint64(1)},
                            {QStringLiteral("fecha_reserva"), QDate(2025, 3, 7)},
                            {QStringLiteral("hora_reserva"), Value::Duration(19h + 5min)}})));
        // copyWithStatus(alerta, ocupado, reserva) replaces these three values and the flags
        // derived from alerta and ocupado. Kind flags such as isDelivery and the reservation texts
        // carry over unchanged.
        const MesaPv polled = reserved.copyWithStatus(2, 0, 9);

        MesaPv expected = reserved;
        expected.alerta = 2;
        expected.isPendiente = true;
        expected.isPreCuenta = false;
        expected.isOcupada = false;
        expected.reserva = 9;
        QCOMPARE(polled, expected);
        QCOMPARE(polled.fechaReserva, QStringLiteral("07/03/2025"));
        QVERIFY(polled.isDelivery);

        // A second poll turns the pending alert into a pre-bill and marks the table occupied
        // again. reserva 1 is stored as given.
        const MesaPv again = polled.copyWithStatus(3, 1, 1);
        QVERIFY(again.isPreCuenta && !again.isPendiente && again.isOcupada);
        QCOMPARE(again.reserva, 1);
    }

    void reservaFromRow() {
        const Reserva reserva =
            Reserva::fromJson(rowOf({{QStringLiteral("id_reserva"), qint64(1)},
                                     {QStringLiteral("mesapvn_fk"), QStringLiteral("M3")},
                                     {QStringLiteral("nombre_cliente"), QStringLiteral("Luisa")},
                                     {QStringLiteral("telefono_cliente"), QStringLiteral("0414")},
                                     {QStringLiteral("cantidad_personas"), qint64(6)},
                                     {QStringLiteral("fecha_reserva"), QDate(2025, 1, 31)},
                                     {QStringLiteral("hora_reserva"), Value::Duration(20h + 30min)},
                                     {QStringLiteral("estado"), QStringLiteral("activa")}}));
        // The date becomes a QDateTime at midnight, and the time becomes an HH:mm text.
        QCOMPARE(reserva, (Reserva{QStringLiteral("M3"), QDateTime(QDate(2025, 1, 31), QTime(0, 0)),
                                   QStringLiteral("20:30"), QStringLiteral("Luisa"), 6,
                                   QStringLiteral("0414")}));
    }

    void reservaNullsAndWrongTypes() {
        const QDateTime before = QDateTime::currentDateTime();
        const Reserva reserva =
            Reserva::fromJson(rowOf({{QStringLiteral("mesapvn_fk"), Value()},
                                     {QStringLiteral("fecha_reserva"), Value()},
                                     {QStringLiteral("hora_reserva"), Value()},
                                     {QStringLiteral("telefono_cliente"), Value()},
                                     {QStringLiteral("cantidad_personas"), Value()}}));
        // With NULL columns the table text is empty, the time is 00:00, the phone is absent and
        // the party size is 0.
        QCOMPARE(reserva.mesapvnFk, QString());
        QCOMPARE(reserva.horaReserva, QStringLiteral("00:00"));
        QCOMPARE(reserva.telefonoCliente, std::nullopt);
        QCOMPARE(reserva.cantidadPersonas, 0);
        // A NULL date falls back to the moment of reading, so it is checked between two clock
        // reads.
        QVERIFY(reserva.fechaReserva >= before &&
                reserva.fechaReserva <= QDateTime::currentDateTime());

        // Unlike MesaPv, a party size sent as text is rejected with AppError.
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            Reserva::fromJson(rowOf({{QStringLiteral("cantidad_personas"), QStringLiteral("6")}})));
    }

    void clienteEsperaFromRow() {
        const QDateTime arrival(QDate(2025, 5, 5), QTime(13, 2, 1));
        QCOMPARE(ClienteEspera::fromJson(
                     rowOf({{QStringLiteral("id_espera"), qint64(8)},
                            {QStringLiteral("nombre_cliente"), QStringLiteral("Pedro")},
                            {QStringLiteral("cantidad_personas"), qint64(3)},
                            {QStringLiteral("hora_llegada"), arrival}})),
                 (ClienteEspera{8, QStringLiteral("Pedro"), 3, arrival}));

        // Without an arrival time the entry shows the time it was read.
        const QDateTime before = QDateTime::currentDateTime();
        const ClienteEspera unknown =
            ClienteEspera::fromJson(rowOf({{QStringLiteral("hora_llegada"), Value()}}));
        QVERIFY(unknown.horaLlegada >= before &&
                unknown.horaLlegada <= QDateTime::currentDateTime());
        // A missing id_espera reads as 0.
        QCOMPARE(unknown.idEspera, 0);

        // A fractional id_espera is rejected rather than truncated.
        QVERIFY_THROWS_EXCEPTION(
            AppError, ClienteEspera::fromJson(rowOf({{QStringLiteral("id_espera"), 1.5}})));
    }

    // The column kinds the server really sends for the guest tables.
    void guestRecordsFromServerRows() {
        TestDatabase db;
        // Rows are inserted through the admin connection and read back through MySqlConnection.
        // The parsers therefore receive the value kinds the server returns for DATE, TIME and NULL
        // columns.
        db.admin().exec(QStringLiteral(
            "INSERT INTO reserva (mesapvn_fk, nombre_cliente, telefono_cliente, "
            "cantidad_personas, fecha_reserva, hora_reserva) VALUES "
            "('M2', 'Ana', NULL, 4, '2025-03-07', '19:05:00');"
            "INSERT INTO lista_espera (nombre_cliente, cantidad_personas) VALUES ('Pedro', 2)"));
        const auto connection = MySqlConnection::open(db.settings());

        const Reserva reserva = Reserva::fromJson(
            connection->execute(QStringLiteral("SELECT * FROM reserva")).rows.first());
        QCOMPARE(reserva,
                 (Reserva{QStringLiteral("M2"), QDateTime(QDate(2025, 3, 7), QTime(0, 0)),
                          QStringLiteral("19:05"), QStringLiteral("Ana"), 4, std::nullopt}));

        const ClienteEspera cliente = ClienteEspera::fromJson(
            connection->execute(QStringLiteral("SELECT * FROM lista_espera")).rows.first());
        QCOMPARE(cliente.nombreCliente, QStringLiteral("Pedro"));
        QCOMPARE(cliente.cantidadPersonas, 2);
        // The insert gives no id_espera, so only a positive server-assigned value is checked.
        QVERIFY(cliente.idEspera > 0);
        // hora_llegada was not inserted either. The expected value is read back as text and parsed
        // to second precision.
        QCOMPARE(cliente.horaLlegada,
                 QDateTime::fromString(
                     db.admin().scalar(QStringLiteral("SELECT hora_llegada FROM lista_espera")),
                     QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
};

// Runs the tests without a GUI application. The moc include supplies the meta-object code for the
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(TestTableRecords)
#include "tst_table_records.moc"

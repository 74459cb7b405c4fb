/*
 * Checks the order records against fixed inputs: reading a stored order and its lines from JSON,
 * the JSON round trip and key order of a ticket line, the rejection of values of the wrong JSON
 * kind, the tax rate chosen for each line, header totals built from processed lines or fair lines,
 * and the elapsed-time text of a kitchen ticket. Small helpers build cart lines and a reference
 * line object that tests reuse or alter. keysOf reads back the order in which a serializer wrote
 * its keys. Each data-driven slot gets its rows from the slot of the same name ending in _data.
 */
#include "core/app_error.h"
#include "models/comanda.h"
#include "models/order.h"
#include "models/preorder_header.h"
#include "models/preorder_item.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

namespace {

// Rates passed to ProcessedItem::fromCartItem. The rate rows show that the first applies to type
// 2, the second to type 3 and the third to type 4: on a subtotal of 20 they give 3.2, 1.6 and 6.2.
const IvaRates rates{16.0, 8.0, 31.0};

// Keys of a JSON object text in the order they are written.
QStringList keysOf(const QByteArray &json) {
    QStringList keys;
    // Captures a quoted word followed directly by a colon, which is how each key appears in
    // compact JSON. It is static so the pattern is compiled only once.
    static const QRegularExpression key(QStringLiteral(R"re("(\w+)":)re"));
    for (auto match = key.globalMatch(QString::fromUtf8(json)); match.hasNext();)
        keys << match.next().captured(1);
    return keys;
}

// The article code is A followed by the tax value, for example A2 for iva 2. In the rate rows,
// preciop 10 times quantity 2 gives the subtotal 20.
CartItem line(double preciop, double iva, int quantity) {
    CartItem item;
    item.articulo.codart = QStringLiteral("A%1").arg(iva);
    item.articulo.preciop = preciop;
    item.articulo.iva = iva;
    item.quantity = quantity;
    return item;
}

// precioFinalBs is preart1 plus 16 percent, and price and priceType differ per line, so
// fromFeriaUsesBasePrices can show which of these prices the header actually sums.
CartItemFeria feriaLine(double preart1, int quantity, const QString &priceType, double price) {
    CartItemFeria item;
    item.articulo.preart1 = preart1;
    item.articulo.precioFinalBs = preart1 * 1.16;
    item.quantity = quantity;
    item.priceType = priceType;
    item.price = price;
    return item;
}

// The reference ticket line. canven and preciop are numbers, icui is the number 1 and horfachab is
// text; tests copy the object and replace or drop single keys.
QJsonObject lineMap() {
    return {{QStringLiteral("codcli"), QStringLiteral("M1")},
            {QStringLiteral("nrofave"), QStringLiteral("FACTESPERA")},
            {QStringLiteral("codart"), QStringLiteral("A1")},
            {QStringLiteral("canven"), 3},
            {QStringLiteral("desser"), QStringLiteral("Sin hielo")},
            {QStringLiteral("desart"), QStringLiteral("Limonada")},
            {QStringLiteral("preciop"), 11.6},
            {QStringLiteral("ivaven"), 16},
            {QStringLiteral("iscven"), 0},
            {QStringLiteral("icui"), 1},
            {QStringLiteral("horfachab"), QStringLiteral("14:03:09")}};
}

} // namespace

class TestOrderRecords : public QObject {
    Q_OBJECT

private slots:
    // MTOEFE arrives as text. Empty, missing and non-numeric text all give a total of 0 instead of
    // an error.
    void orderTotalFromHeaderText_data() {
        QTest::addColumn<QJsonValue>("mtoefe");
        QTest::addColumn<double>("total");
        QTest::newRow("decimal text") << QJsonValue(QStringLiteral("45.50")) << 45.5;
        QTest::newRow("empty text (NULL column)") << QJsonValue(QString()) << 0.0;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0.0;
        QTest::newRow("unparsable") << QJsonValue(QStringLiteral("n/a")) << 0.0;
    }

    void orderTotalFromHeaderText() {
        QFETCH(QJsonValue, mtoefe);
        QFETCH(double, total);
        QJsonObject header{{QStringLiteral("CODCLI"), QStringLiteral("M1")}};
        // Undefined marks the row in which the key is left out entirely, as opposed to being
        // present with an empty value.
        if (!mtoefe.isUndefined())
            header.insert(QStringLiteral("MTOEFE"), mtoefe);
        const Order order = Order::fromJson(
            {{QStringLiteral("order"), header}, {QStringLiteral("items"), QJsonArray()}});
        QCOMPARE(order.total, total);
        QCOMPARE(order.mesapvn, QStringLiteral("M1"));
        // Header keys that were not given leave their optionals empty.
        QVERIFY(!order.obsven && !order.fecha);
    }

    void orderReadsHeaderAndLines() {
        const QJsonObject header{{QStringLiteral("CODCLI"), QStringLiteral("M7")},
                                 {QStringLiteral("OBSVEN"), QString()},
                                 {QStringLiteral("FECHA"), QStringLiteral("2025-03-07")},
                                 {QStringLiteral("MTOEFE"), QStringLiteral("34.80")}};
        QJsonObject second = lineMap();
        second.remove(QStringLiteral("horfachab"));
        const Order order =
            Order::fromJson({{QStringLiteral("order"), header},
                             {QStringLiteral("items"), QJsonArray{lineMap(), second}}});
        // An empty OBSVEN is kept as a present empty string, which is distinct from the absent
        // case in the previous test.
        QCOMPARE(order.obsven, std::optional(QString()));
        QCOMPARE(order.fecha, std::optional(QStringLiteral("2025-03-07")));
        QCOMPARE(order.items.size(), 2);
        // Lines are parsed in array order by the same DataFaveItem::fromJson used for a single
        // line.
        QCOMPARE(order.items[0], DataFaveItem::fromJson(lineMap()));
        // The second line had horfachab removed, so a missing key becomes nullopt.
        QCOMPARE(order.items[1].horfachab, std::nullopt);
    }

    void dataFaveItemRoundTripInKeyOrder() {
        const DataFaveItem item = DataFaveItem::fromJson(lineMap());
        QCOMPARE(item.canven, 3);
        QCOMPARE(item.preciop, 11.6);
        QVERIFY(item.icui);
        const QByteArray json = item.toJson().toJson();
        // The comparison is positional, so the serializer must write keys in this fixed order,
        // which is the same order as in lineMap.
        QCOMPARE(keysOf(json),
                 QStringList({"codcli", "nrofave", "codart", "canven", "desser", "desart",
                              "preciop", "ivaven", "iscven", "icui", "horfachab"}));
        // icui read from the number 1 is written back as the JSON boolean true.
        QVERIFY2(json.contains(R"("icui":true)"), json);
        // Reading the written JSON gives an equal item, so icui is accepted as a boolean as well
        // as a number.
        QCOMPARE(DataFaveItem::fromJson(QJsonDocument::fromJson(json).object()), item);

        // Absent texts stay absent through the JSON form.
        const DataFaveItem bare = DataFaveItem::fromJson({{QStringLiteral("codart"), "B"}});
        // bare has only codart. Its optional texts stay nullopt, and they are still nullopt after
        // a write and a read.
        QCOMPARE(bare.desser, std::nullopt);
        QCOMPARE(DataFaveItem::fromJson(QJsonDocument::fromJson(bare.toJson().toJson()).object()),
                 bare);
        // Without icui in the input, the flag reads as false.
        QVERIFY(!bare.icui);
    }

    // Each row replaces one key of lineMap with a value of the wrong JSON kind. Text is not
    // coerced to a number, and a number is not coerced to text.
    void dataFaveItemRejectsWrongKinds_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("quantity as text") << "canven" << QJsonValue(QStringLiteral("3"));
        QTest::newRow("price as text") << "preciop" << QJsonValue(QStringLiteral("11.6"));
        QTest::newRow("code as number") << "codart" << QJsonValue(7);
        QTest::newRow("note as number") << "desser" << QJsonValue(1);
    }

    void dataFaveItemRejectsWrongKinds() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject map = lineMap();
        map.insert(key, value);
        // The row passes only if fromJson throws AppError specifically.
        QVERIFY_THROWS_EXCEPTION(AppError, DataFaveItem::fromJson(map));
    }

    // Types 6 and 7 get no tax. A fractional iva is truncated to its integer type, so 2.9 is taxed
    // as type 2.
    void processedItemTakesTheRateOfItsType_data() {
        QTest::addColumn<double>("iva");
        QTest::addColumn<int>("ivaType");
        QTest::addColumn<double>("ivaAmount");
        QTest::newRow("general") << 2.0 << 2 << 3.2;
        QTest::newRow("reduced") << 3.0 << 3 << 1.6;
        QTest::newRow("additional") << 4.0 << 4 << 6.2;
        QTest::newRow("untaxed kind") << 6.0 << 6 << 0.0;
        QTest::newRow("unknown") << 7.0 << 7 << 0.0;
        QTest::newRow("real type truncated") << 2.9 << 2 << 3.2;
    }

    void processedItemTakesTheRateOfItsType() {
        QFETCH(double, iva);
        QFETCH(int, ivaType);
        QFETCH(double, ivaAmount);
        const ProcessedItem item = ProcessedItem::fromCartItem(line(10.0, iva, 2), rates);
        QCOMPARE(item.subtotal, 20.0);
        QCOMPARE(item.ivaType, ivaType);
        QCOMPARE(item.ivaAmount, ivaAmount);
    }

    // Line one is 50 × 2 = 100 of type 2, taxed at 16 percent to give 16. Line two is 10 × 1 of
    // the untaxed type 6.
    void calculateSumsByTaxType() {
        const QDateTime before = QDateTime::currentDateTime();
        // Subtotal 100 at the general rate (tax 16) and 10 of the untaxed type 6.
        const PreOrderHeader header =
            PreOrderHeader::calculate(QStringLiteral("007"),
                                      {ProcessedItem::fromCartItem(line(50.0, 2, 2), rates),
                                       ProcessedItem::fromCartItem(line(10.0, 6, 1), rates)},
                                      QStringLiteral("M1"), QStringLiteral("Sin sal"));
        // subtotv sums every line (100 + 10), while subtotvg takes only the type 2 line.
        QCOMPARE(header.subtotv, 110.0);
        QCOMPARE(header.subtotvg, 100.0);
        QCOMPARE(header.ivatotvg, 16.0);
        QCOMPARE(header.subtotiv, 10.0);
        QCOMPARE(header.totivav, 16.0);
        // mtoefe is the subtotal plus the tax: 110 + 16.
        QCOMPARE(header.mtoefe, 126.0);
        QCOMPARE(header.totcanv, 3);
        // Both counts are units, 2 + 1, not the two lines.
        QCOMPARE(header.totitem, 3);
        // The deposit code is always 01, and codper comes from the first argument.
        QCOMPARE(header.coddep, QStringLiteral("01"));
        QCOMPARE(header.codper, QStringLiteral("007"));
        // fecha and hora hold the creation time as two texts. The one-second tolerance allows for
        // the stamp dropping milliseconds and for crossing a second boundary.
        const QDateTime stamped = QDateTime::fromString(
            header.fecha + QLatin1Char(' ') + header.hora, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QVERIFY(stamped.isValid());
        QVERIFY(qAbs(stamped.secsTo(before)) <= 1);
    }

    // Each row lists which of the six amount fields receive the subtotal 20 and which tax field
    // receives the tax. Types 1 and 5 go both to their own exempt total and to subtotiv, while
    // types 0 and 7 land in subtotvg and fill no tax field.
    void calculateRoutesEveryType_data() {
        QTest::addColumn<double>("iva");
        QTest::addColumn<QStringList>("amounts"); // fields that receive the subtotal 20
        QTest::addColumn<QString>("taxField");    // field that receives the tax, if any
        QTest::newRow("1") << 1.0 << QStringList{"totexev", "subtotiv"} << QString();
        QTest::newRow("3") << 3.0 << QStringList{"subtotvr"} << "ivatotvr";
        QTest::newRow("4") << 4.0 << QStringList{"subtotva"} << "ivatotva";
        QTest::newRow("5") << 5.0 << QStringList{"totexcv", "subtotiv"} << QString();
        QTest::newRow("0") << 0.0 << QStringList{"subtotvg"} << QString();
        QTest::newRow("7") << 7.0 << QStringList{"subtotvg"} << QString();
    }

    void calculateRoutesEveryType() {
        QFETCH(double, iva);
        QFETCH(QStringList, amounts);
        QFETCH(QString, taxField);
        const ProcessedItem item = ProcessedItem::fromCartItem(line(10.0, iva, 2), rates);
        const QJsonObject json =
            QJsonDocument::fromJson(PreOrderHeader::calculate({}, {item}, {}, {}).toJson().toJson())
                .object();
        for (const QString &field :
             {"totexev", "totexcv", "subtotiv", "subtotvg", "subtotvr", "subtotva"})
            QCOMPARE(json.value(field).toDouble(), amounts.contains(field) ? 20.0 : 0.0);
        for (const QString &field : {"ivatotvg", "ivatotvr", "ivatotva"})
            QCOMPARE(json.value(field).toDouble(), field == taxField ? item.ivaAmount : 0.0);
        // totivav always carries the line's tax whichever field receives it, and mtoefe is
        // subtotal plus tax.
        QCOMPARE(json.value("totivav").toDouble(), item.ivaAmount);
        QCOMPARE(json.value("mtoefe").toDouble(), 20.0 + item.ivaAmount);
    }

    // The fair header sums preart1 × quantity: 50 × 2 + 20 × 1 = 120. It ignores price, priceType
    // and precioFinalBs, and computes no tax, so mtoefe equals subtotv.
    void fromFeriaUsesBasePrices() {
        const PreOrderHeader header =
            PreOrderHeader::fromFeria(QStringLiteral("08"),
                                      {feriaLine(50.0, 2, QStringLiteral("Bs"), 58.0),
                                       feriaLine(20.0, 1, QStringLiteral("USD"), 0.7)},
                                      QStringLiteral("F3"), QStringLiteral("Ana"));
        QCOMPARE(header.subtotv, 120.0);
        QCOMPARE(header.mtoefe, 120.0);
        QCOMPARE(header.totcanv, 3);
        QCOMPARE(header.totitem, 3);
        QCOMPARE(header.totivav, 0.0);
        QCOMPARE(header.subtotvg, 0.0);
        // The third and fourth arguments become mesapvn and observacion.
        QCOMPARE(header.mesapvn, QStringLiteral("F3"));
        QCOMPARE(header.observacion, QStringLiteral("Ana"));
        QCOMPARE(header.coddep, QStringLiteral("01"));
    }

    void jsonFormsKeepFieldOrder() {
        // Even a default header writes all 24 fields, in this order.
        QCOMPARE(keysOf(PreOrderHeader{}.toJson().toJson()),
                 QStringList({"mesapvn",    "coddep",   "observacion", "fecha",    "hora",
                              "mtoefe",     "totcanv",  "totexev",     "totexcv",  "subtotiv",
                              "subtoticui", "toticui",  "totiscvr",    "totiscvp", "codper",
                              "totitem",    "totivav",  "subtotv",     "subtotvg", "subtotvr",
                              "subtotva",   "ivatotvg", "ivatotvr",    "ivatotva"}));
        // The values follow the member order of PreOrderItem. The ninth value, 2, has no key in
        // the JSON below.
        const PreOrderItem item{QStringLiteral("A1"),        2, 10.0, 11.6, 16.0, 0.0, true,
                                QStringLiteral("Sin hielo"), 2};
        const QByteArray json = item.toJson().toJson();
        QCOMPARE(keysOf(json), QStringList({"codart", "canven", "preven", "prevenr", "ivaven",
                                            "iscven", "icui", "desser"}));
        // Whole doubles are written without a decimal point (10, 16, 0), and the output has no
        // spaces.
        QCOMPARE(json, QByteArray(R"({"codart":"A1","canven":2,"preven":10,"prevenr":11.6,)"
                                  R"("ivaven":16,"iscven":0,"icui":true,"desser":"Sin hielo"})"));
    }

    // Under 60 seconds the text reads as just ordered. After that it shows whole minutes rounded
    // down, so 59 min 30 s shows 59. From an hour on it shows hours and the remaining minutes, so
    // 125 min 10 s shows 2h 5m.
    void tiempoTranscurrido_data() {
        QTest::addColumn<int>("secondsAgo");
        QTest::addColumn<QString>("text");
        QTest::newRow("just now") << 0 << QStringLiteral("Recién pedido");
        QTest::newRow("59 s") << 59 << QStringLiteral("Recién pedido");
        QTest::newRow("1 min") << 61 << QStringLiteral("Hace 1 min");
        QTest::newRow("59 min") << 59 * 60 + 30 << QStringLiteral("Hace 59 min");
        QTest::newRow("75 min") << 75 * 60 << QStringLiteral("Hace 1h 15m");
        QTest::newRow("2 h 5 min") << 125 * 60 + 10 << QStringLiteral("Hace 2h 5m");
    }

    void tiempoTranscurrido() {
        QFETCH(int, secondsAgo);
        QFETCH(QString, text);
        // Passing a fixed now keeps the result independent of the real clock. At 00:30, the rows
        // of over 30 minutes start on the previous day.
        const QDateTime now(QDate(2025, 3, 7), QTime(0, 30));
        Comanda comanda;
        comanda.fechaHora = now.addSecs(-secondsAgo);
        QCOMPARE(comanda.tiempoTranscurrido(now), text);
    }
};

QTEST_GUILESS_MAIN(TestOrderRecords)
#include "tst_order_records.moc"

/*
 * Checks how the catalogue records Articulo, ArticuloFeria and Linea are written to and read from
 * JSON. Stored forms are compared byte for byte, which fixes key order, escaping and number
 * formatting, such as 136.0 written as 136. Round trips go through text via reparsed and are
 * compared against withoutFlavourData, because codmar and mesgtia are never written, yet fromJson
 * reads them when they are present. Reading tolerates missing or null values, gives text fields
 * the text of any value, and refuses numbers of the wrong JSON kind.
 */
#include "core/app_error.h"
#include "models/articulo.h"
#include "models/articulo_feria.h"
#include "models/linea.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The quotes in desart and the newline in obsart test escaping in the stored form.
Articulo cafe() {
    Articulo a;
    a.codart = QStringLiteral("A1");
    a.desart = QStringLiteral("Café \"grande\"");
    a.preciop = 136.0;
    a.preart1 = 100.0;
    a.preartd1 = 2.5;
    a.ivac = true;
    a.iva = 2.0;
    a.iscc = false;
    a.isc = 0.0;
    a.rivaiscc = 1.25;
    a.bivaiscc = 0.0;
    a.icuiv = true;
    a.icuic = true;
    a.obsart = QStringLiteral("Con leche\nespumada");
    a.codlin = QStringLiteral("CAL");
    a.proad = 3;
    a.codmar = QStringLiteral("SAB");
    a.mesgtia = 2;
    return a;
}

ArticuloFeria tequenos() {
    return {QStringLiteral("F1"),
            QStringLiteral("Tequeños"),
            QStringLiteral("6 unidades"),
            QStringLiteral("FRI"),
            1,
            2,
            50.0,
            1.5,
            58.0,
            1.74,
            QStringLiteral("SAL"),
            3};
}

// What a stored form reads back as: the flavour family and limit are not stored.
template<typename Article>
Article withoutFlavourData(Article article) {
    // Both Articulo and ArticuloFeria have these two members, so the template serves both.
    article.codmar.clear();
    article.mesgtia = 0;
    return article;
}

QJsonObject reparsed(const OrderedJson &json) {
    return QJsonDocument::fromJson(json.toJson()).object();
}

} // namespace

// Lets QTest::addColumn and QFETCH carry an Articulo.
Q_DECLARE_METATYPE(Articulo)

class TestCatalogueRecords : public QObject {
    Q_OBJECT

private slots:
    void articuloStoredForm() {
        // Ends at proad: codmar and mesgtia are absent even though cafe() sets them.
        QCOMPARE(cafe().toJson().toJson(),
                 QByteArray("{\"codart\":\"A1\",\"desart\":\"Café \\\"grande\\\"\",\"preciop\":136,"
                            R"("preart1":100,"preartd1":2.5,"ivac":true,"iva":2,"iscc":false,)"
                            R"("isc":0,"rivaiscc":1.25,"bivaiscc":0,"icuiv":true,"icuic":true,)"
                            "\"obsart\":\"Con leche\\nespumada\",\"codlin\":\"CAL\",\"proad\":3}"));
    }

    void articuloRoundTrip_data() {
        QTest::addColumn<Articulo>("article");
        QTest::newRow("every field set") << cafe();
        // A default Articulo must survive the trip too.
        QTest::newRow("defaults") << Articulo();
        Articulo fractional = cafe();
        fractional.preciop = 10.33;
        // Prices with no exact binary form must be written in a text that reads back to the same
        // double.
        fractional.preart1 = 8.905;
        fractional.ivac = fractional.icuiv = fractional.icuic = false;
        fractional.iscc = true;
        QTest::newRow("fractional prices, other flags") << fractional;
    }

    void articuloRoundTrip() {
        QFETCH(Articulo, article);
        QCOMPARE(Articulo::fromJson(reparsed(article.toJson())), withoutFlavourData(article));
    }

    void articuloFlags_data() {
        QTest::addColumn<QJsonValue>("icuiv");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QJsonValue(true) << true;
        // Only true or the integer 1 give true. Other integers, texts and null give false.
        QTest::newRow("integer 1") << QJsonValue(1) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow(".t.") << QJsonValue(QStringLiteral(".t.")) << false;
        QTest::newRow("text 1") << QJsonValue(QStringLiteral("1")) << false;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false;
    }

    void articuloFlags() {
        QFETCH(QJsonValue, icuiv);
        QFETCH(bool, expected);
        QCOMPARE(Articulo::fromJson({{QStringLiteral("icuiv"), icuiv}}).icuiv, expected);
    }

    void articuloRejectsWrongKinds_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        // Each row replaces one key of a valid stored form with a value of the wrong kind.
        QTest::newRow("price as a string")
            << QStringLiteral("preciop") << QJsonValue(QStringLiteral("136"));
        QTest::newRow("base price as a boolean") << QStringLiteral("preart1") << QJsonValue(true);
        QTest::newRow("tax type as a string")
            << QStringLiteral("iva") << QJsonValue(QStringLiteral("2"));
        QTest::newRow("availability as a string")
            << QStringLiteral("proad") << QJsonValue(QStringLiteral("1"));
        QTest::newRow("flavour limit as an array")
            << QStringLiteral("mesgtia") << QJsonValue(QJsonArray{1});
    }

    void articuloRejectsWrongKinds() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject json = reparsed(cafe().toJson());
        json.insert(key, value);
        QVERIFY_THROWS_EXCEPTION(AppError, Articulo::fromJson(json));
    }

    void articuloLenientReads() {
        // Missing or null numbers are 0; texts take any value's text form.
        const Articulo article = Articulo::fromJson({{QStringLiteral("codart"), 1234},
                                                     {QStringLiteral("desart"), QJsonValue::Null},
                                                     {QStringLiteral("preart1"), QJsonValue::Null},
                                                     {QStringLiteral("proad"), 1.9}});
        QCOMPARE(article.codart, QStringLiteral("1234"));
        QCOMPARE(article.desart, QString());
        QCOMPARE(article.preciop, 0.0);
        QCOMPARE(article.preart1, 0.0);
        // 1.9 is truncated to 1, as integer fields do elsewhere.
        QCOMPARE(article.proad, 1);
    }

    void articuloReadsBestSellerMaps() {
        // Shaped like a best-seller row: canven is not an Articulo field and is ignored, while
        // codmar and mesgtia are read.
        const QJsonObject bestSeller{{QStringLiteral("codart"), QStringLiteral("A1")},
                                     {QStringLiteral("desart"), QStringLiteral("Café")},
                                     {QStringLiteral("obsart"), QString()},
                                     {QStringLiteral("codlin"), QStringLiteral("CAL")},
                                     {QStringLiteral("codmar"), QStringLiteral("SAB")},
                                     {QStringLiteral("preciop"), 136.0},
                                     {QStringLiteral("canven"), 40},
                                     {QStringLiteral("proad"), 1},
                                     {QStringLiteral("mesgtia"), 2}};
        const Articulo article = Articulo::fromJson(bestSeller);
        QCOMPARE(article.codmar, QStringLiteral("SAB"));
        QCOMPARE(article.mesgtia, 2);
        QCOMPARE(article.preciop, 136.0);
        QCOMPARE(article.proad, 1);
    }

    void articuloFeriaStoredForm() {
        QCOMPARE(tequenos().toJson().toJson(),
                 QByteArray(R"({"codart":"F1","desart":"Tequeños","preart1":50,"preartd1":1.5,)"
                            R"("obsart":"6 unidades","codlin":"FRI","proad":1,"ivaType":2,)"
                            R"("precioFinalBs":58,"precioFinalUsd":1.74})"));
        QCOMPARE(ArticuloFeria::fromJson(reparsed(tequenos().toJson())),
                 withoutFlavourData(tequenos()));
    }

    void articuloFeriaReads() {
        // A null ivaType reads as 0. Every other field stays at its default, except the two
        // flavour members that are given.
        QCOMPARE(ArticuloFeria::fromJson({{QStringLiteral("codmar"), QStringLiteral("SAL")},
                                          {QStringLiteral("mesgtia"), 3},
                                          {QStringLiteral("ivaType"), QJsonValue::Null}}),
                 (ArticuloFeria{.codmar = QStringLiteral("SAL"), .mesgtia = 3}));
        // A price given as text is refused.
        QVERIFY_THROWS_EXCEPTION(
            AppError,
            ArticuloFeria::fromJson({{QStringLiteral("precioFinalBs"), QStringLiteral("58")}}));
    }

    void lineaFromJson() {
        // idlin 3.9 is truncated to 3, and codlin 7 becomes the text "7"; an empty object gives 0
        // and an empty text.
        QCOMPARE(Linea::fromJson({{QStringLiteral("idlin"), 3.9}, {QStringLiteral("codlin"), 7}}),
                 (Linea{3, QStringLiteral("7")}));
        QCOMPARE(Linea::fromJson({}), (Linea{0, QString()}));
    }
};

// Creates a QCoreApplication and runs every private slot; the moc include serves the Q_OBJECT
// class defined in this file.
QTEST_GUILESS_MAIN(TestCatalogueRecords)
#include "tst_catalogue_records.moc"

/*
 * Checks how the cart lines CartItem and CartItemFeria, and Person, are written to and read from
 * JSON. The fixture builders make one fully filled line of each kind. toJson returns an
 * OrderedJson, whose text the tests compare literally to pin key order. reparsed turns that text
 * back into a QJsonObject, so fromJson reads exactly what a stored form holds. fromJson tolerates
 * missing or null fields and fractional numbers, but throws AppError for wrong JSON kinds and for
 * integers beyond qint64, naming the field.
 */
#include "core/app_error.h"
#include "models/cart_item.h"
#include "models/cart_item_feria.h"
#include "models/person.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// preart1 is set equal to preciop, and codmar and mesgtia are filled so the round trips can show
// them being dropped.
Articulo article(const QString &codart, const QString &desart, double preciop = 10.0) {
    Articulo a;
    a.codart = codart;
    a.desart = desart;
    a.preciop = preciop;
    a.preart1 = preciop;
    a.proad = 1;
    a.codmar = QStringLiteral("SAB");
    a.mesgtia = 2;
    return a;
}

// A priority line with two zero-priced flavours.
CartItem heladoLine() {
    CartItem item;
    item.articulo = article(QStringLiteral("H1"), QStringLiteral("Helado"), 5.0);
    item.quantity = 2;
    item.notes = QStringLiteral("Fresa, Mango. Sin azúcar");
    item.esPrioridad = true;
    item.personId = QStringLiteral("M1");
    item.selectedFlavors = {article(QStringLiteral("S1"), QStringLiteral("Fresa"), 0.0),
                            article(QStringLiteral("S2"), QStringLiteral("Mango"), 0.0)};
    return item;
}

CartItemFeria feriaLine() {
    CartItemFeria item;
    // Positional, so the values follow ArticuloFeria's member order; the round trip below reads
    // ivaType back as 2 and precioFinalBs as 58.
    item.articulo = ArticuloFeria{QStringLiteral("F1"),
                                  QStringLiteral("Tequeños"),
                                  QString(),
                                  QString(),
                                  1,
                                  2,
                                  50.0,
                                  1.5,
                                  58.0,
                                  1.74,
                                  QStringLiteral("SAL"),
                                  3};
    item.quantity = 3;
    item.notes = QStringLiteral("Bien calientes");
    item.personId = QStringLiteral("kiosko_draft_07");
    item.priceType = QStringLiteral("USD");
    item.price = 1.74;
    item.selectedFlavors = {article(QStringLiteral("S3"), QStringLiteral("Guasacaca"), 0.0)};
    return item;
}

// Goes through text so the object holds what a stored form would, not the in-memory values.
QJsonObject reparsed(const OrderedJson &json) {
    return QJsonDocument::fromJson(json.toJson()).object();
}

QList<QString> codarts(const QList<Articulo> &articles) {
    QList<QString> codes;
    for (const Articulo &a : articles)
        codes << a.codart;
    return codes;
}

} // namespace

class TestCartRecords : public QObject {
    Q_OBJECT

private slots:
    // Key order is fixed, so the article's keys come first, then the line's own fields, then the
    // flavours. QVERIFY2 prints the whole text on failure.
    void cartItemStoredFormKeepsKeyOrder() {
        const QByteArray text = heladoLine().toJson().toJson();
        QVERIFY2(text.startsWith(R"({"articulo":{"codart":"H1","desart":"Helado",)"), text);
        QVERIFY2(text.contains(
                     R"("proad":1},"quantity":2,"notes":"Fresa, Mango. Sin azúcar",)"
                     R"("esPrioridad":true,"personId":"M1","selectedFlavors":[{"codart":"S1",)"),
                 text);
        // The stored record ends with the last flavour's proad.
        QVERIFY(text.endsWith(R"("proad":1}]})"));
    }

    void cartItemRoundTrip() {
        const CartItem original = heladoLine();
        const CartItem restored = CartItem::fromJson(reparsed(original.toJson()));
        QCOMPARE(restored.quantity, 2);
        QCOMPARE(restored.notes, original.notes);
        QVERIFY(restored.esPrioridad);
        QCOMPARE(restored.personId, QStringLiteral("M1"));
        QCOMPARE(restored.articulo.desart, QStringLiteral("Helado"));
        QCOMPARE(restored.articulo.preciop, 5.0);
        // Restored articles lose their flavour family and limit.
        QCOMPARE(restored.articulo.codmar, QString());
        QCOMPARE(restored.articulo.mesgtia, 0);
        QCOMPARE(codarts(restored.selectedFlavors), (QList<QString>{"S1", "S2"}));
    }

    void cartItemLenientReads() {
        // Every field is either null, of a tolerated kind, or missing.
        const QJsonObject stored{{QStringLiteral("articulo"), QJsonObject{}},
                                 {QStringLiteral("notes"), QJsonValue::Null},
                                 {QStringLiteral("selectedFlavors"), QStringLiteral("Fresa")},
                                 {QStringLiteral("quantity"), 2.7}};
        const CartItem item = CartItem::fromJson(stored);
        // 2.7 is truncated to 2.
        QCOMPARE(item.quantity, 2);
        QCOMPARE(item.notes, QString());
        QVERIFY(!item.esPrioridad);
        // A text where an array is expected is read as no flavours rather than refused.
        QVERIFY(item.selectedFlavors.isEmpty());
        // A missing quantity reads as 1 for CartItem, whereas CartItemFeria reads it as 0.
        QCOMPARE(CartItem::fromJson({{QStringLiteral("articulo"), QJsonObject{}}}).quantity, 1);
    }

    // Each row changes one key of a valid stored line, and an Undefined value means the key is
    // removed.
    void cartItemRejectsWrongKinds_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("notes as a number") << QStringLiteral("notes") << QJsonValue(5);
        QTest::newRow("priority as text")
            << QStringLiteral("esPrioridad") << QJsonValue(QStringLiteral("true"));
        QTest::newRow("person as a number") << QStringLiteral("personId") << QJsonValue(1);
        QTest::newRow("quantity as text")
            << QStringLiteral("quantity") << QJsonValue(QStringLiteral("2"));
        QTest::newRow("article as text")
            << QStringLiteral("articulo") << QJsonValue(QStringLiteral("H1"));
        QTest::newRow("article missing")
            << QStringLiteral("articulo") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("flavour not an object")
            << QStringLiteral("selectedFlavors") << QJsonValue(QJsonArray{QStringLiteral("S1")});
        QTest::newRow("article price as text")
            << QStringLiteral("articulo")
            << QJsonValue(QJsonObject{{QStringLiteral("preciop"), QStringLiteral("5")}});
        // 1e19 lies above qint64's maximum of about 9.22e18.
        QTest::newRow("quantity beyond the integers")
            << QStringLiteral("quantity") << QJsonValue(1e19);
        QTest::newRow("article availability beyond the integers")
            << QStringLiteral("articulo")
            << QJsonValue(QJsonObject{{QStringLiteral("proad"), -1e300}});
    }

    void cartItemRejectsWrongKinds() {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QJsonObject stored = reparsed(heladoLine().toJson());
        if (value.isUndefined())
            stored.remove(key);
        else
            stored.insert(key, value);
        // Each row's single change must be enough to make reading fail.
        QVERIFY_THROWS_EXCEPTION(AppError, CartItem::fromJson(stored));
    }

    // A number beyond qint64 is refused, naming the field.
    void integersBeyondRangeNameTheField_data() {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("message");
        const QString outOfRange = QStringLiteral("Número fuera del rango de los enteros en ");
        QTest::newRow("quantity") << QJsonObject{{QStringLiteral("articulo"), QJsonObject{}},
                                                 {QStringLiteral("quantity"), 9.3e18}}
                                  << outOfRange + QStringLiteral("el campo \"quantity\": 9.3e+18");
        QTest::newRow("tax type, read from JSON text")
            << QJsonDocument::fromJson(R"({"articulo":{"ivaType":9223372036854775808}})").object()
            << outOfRange + QStringLiteral("el campo \"ivaType\": 9223372036854776000");
    }

    void integersBeyondRangeNameTheField() {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, message);
        try {
            // The message names the inner field ivaType alone, without the articulo key around it.
            CartItemFeria::fromJson(stored);
            QFAIL("read");
        } catch (const AppError &error) {
            QCOMPARE(error.message(), message);
        }
    }

    void cartItemCopiesAndDescribes() {
        const CartItem original = heladoLine();
        // copyWith takes quantity, notes and priority in that order, and any argument left out or
        // nullopt keeps the original value.
        const CartItem changed = original.copyWith(5, QStringLiteral("Extra: Crema"));
        QCOMPARE(changed.quantity, 5);
        QCOMPARE(changed.notes, QStringLiteral("Extra: Crema"));
        QVERIFY(changed.esPrioridad);
        QCOMPARE(changed.articulo, original.articulo);
        QCOMPARE(changed.selectedFlavors, original.selectedFlavors);
        QCOMPARE(original.copyWith(std::nullopt, std::nullopt, false).esPrioridad, false);
        QCOMPARE(original.copyWith().notes, original.notes);

        // Flavours appear as their codes, joined by commas without spaces.
        QCOMPARE(original.toString(),
                 QStringLiteral("CartItem(articulo: H1, quantity: 2, notes: \"Fresa, Mango. Sin "
                                "azúcar\", prioridad: true, personId: \"M1\", flavors: [S1,S2])"));
    }

    void feriaLineStoredFormAndRoundTrip() {
        const QByteArray text = feriaLine().toJson().toJson();
        // Whole doubles such as 50.0 are written without a fractional part.
        QVERIFY2(text.startsWith(R"({"articulo":{"codart":"F1","desart":"Tequeños","preart1":50,)"),
                 text);
        QVERIFY2(text.contains(R"("precioFinalUsd":1.74},"quantity":3,"notes":"Bien calientes",)"
                               R"("personId":"kiosko_draft_07","priceType":"USD","price":1.74,)"
                               R"("selectedFlavors":[{"codart":"S3")"),
                 text);

        const CartItemFeria restored = CartItemFeria::fromJson(reparsed(feriaLine().toJson()));
        QCOMPARE(restored.quantity, 3);
        QCOMPARE(restored.priceType, QStringLiteral("USD"));
        QCOMPARE(restored.price, 1.74);
        QCOMPARE(restored.articulo.ivaType, 2);
        QCOMPARE(restored.articulo.precioFinalBs, 58.0);
        QCOMPARE(restored.articulo.codmar, QString());
        QCOMPARE(codarts(restored.selectedFlavors), (QList<QString>{"S3"}));
    }

    void feriaLineReads() {
        const CartItemFeria item =
            CartItemFeria::fromJson({{QStringLiteral("articulo"), QJsonObject{}},
                                     {QStringLiteral("notes"), 12},
                                     {QStringLiteral("selectedFlavors"), QJsonValue::Null}});
        // Missing quantity gives 0 here, and the number 12 in notes reads as the text "12".
        QCOMPARE(item.quantity, 0);
        QCOMPARE(item.notes, QStringLiteral("12"));
        QCOMPARE(item.personId, QString());
        QCOMPARE(item.price, 0.0);
        // An object without articulo is refused.
        QVERIFY_THROWS_EXCEPTION(AppError, CartItemFeria::fromJson({}));
        QVERIFY_THROWS_EXCEPTION(
            AppError, CartItemFeria::fromJson({{QStringLiteral("articulo"), QJsonObject{}},
                                               {QStringLiteral("price"), QStringLiteral("1.5")}}));

        // Only the quantity changes; notes and price type are kept.
        const CartItemFeria changed = feriaLine().copyWith(1);
        QCOMPARE(changed.quantity, 1);
        QCOMPARE(changed.notes, QStringLiteral("Bien calientes"));
        QCOMPARE(changed.priceType, QStringLiteral("USD"));
    }

    void personForms() {
        const Person general{QStringLiteral("M1"), QStringLiteral("General")};
        QCOMPARE(general.toJson().toJson(), QByteArray(R"({"id":"M1","name":"General"})"));
        QCOMPARE(Person::fromJson(reparsed(general.toJson())), general);
        // A Person needs both keys: a missing name is refused.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 Person::fromJson({{QStringLiteral("id"), QStringLiteral("M1")}}));
        // A numeric id is refused, unlike Articulo's codart, which takes the text of any value.
        QVERIFY_THROWS_EXCEPTION(
            AppError, Person::fromJson({{QStringLiteral("id"), 1},
                                        {QStringLiteral("name"), QStringLiteral("Ana")}}));
    }
};

// Creates a QCoreApplication and runs every private slot; the moc include serves the Q_OBJECT
// class defined in this file.
QTEST_GUILESS_MAIN(TestCartRecords)
#include "tst_cart_records.moc"

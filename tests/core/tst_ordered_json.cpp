/*
 * Checks that OrderedJson writes members in insertion order with correct escaping, and that Qt's
 * parser reads its output back to the same value. The jsonfield readers are checked as well: text
 * turns any scalar member into text, while the strict readers throw AppError when a member has
 * another kind.
 */
#include "core/app_error.h"
#include "core/json_fields.h"
#include "core/ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

class TestOrderedJson : public QObject {
    Q_OBJECT

private slots:
    void keepsInsertionOrderAndEscapes() {
        const OrderedJson json = OrderedJson::object({
            {QStringLiteral("zeta"), QStringLiteral("comilla \" barra \\ salto\r\n ñ 🍔")},
            {QStringLiteral("alfa"), OrderedJson::array({1, 2.5, true, OrderedJson()})},
            {QStringLiteral("media"),
             OrderedJson::object({{QStringLiteral("b"), 0}, {QStringLiteral("a"), -3}})},
            {QStringLiteral("vacío"), OrderedJson::array({})},
        });
        // Keys come out as inserted (zeta, alfa, media, vacío), not sorted; quote, backslash, CR
        // and LF are escaped while ñ and the emoji stay raw UTF-8, and a default OrderedJson
        // writes null.
        QCOMPARE(json.toJson(),
                 QByteArray("{\"zeta\":\"comilla \\\" barra \\\\ salto\\r\\n ñ 🍔\","
                            R"("alfa":[1,2.5,true,null],"media":{"b":0,"a":-3},"vacío":[]})"));
        // Qt's reader gets the same value back.
        QCOMPARE(QJsonDocument::fromJson(json.toJson()).object(), json.toObject());
    }

    void textFormOfMembers_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("string") << QJsonValue(QStringLiteral("ab")) << QStringLiteral("ab");
        // An integral double such as 12.0 prints without a fraction.
        QTest::newRow("integral number") << QJsonValue(12.0) << QStringLiteral("12");
        QTest::newRow("real number") << QJsonValue(0.1) << QStringLiteral("0.1");
        QTest::newRow("boolean") << QJsonValue(true) << QStringLiteral("true");
        // A null member and an absent member both read as a null QString.
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QString();
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    }

    void textFormOfMembers() {
        QFETCH(QJsonValue, value);
        QFETCH(QString, text);
        QJsonObject object;
        // The undefined row leaves the key absent instead of inserting it.
        if (!value.isUndefined())
            object.insert(QStringLiteral("k"), value);
        QCOMPARE(jsonfield::text(object, QStringLiteral("k")), text);
    }

    void strictReadersRejectOtherKinds() {
        const QJsonObject object{{QStringLiteral("s"), QStringLiteral("1")},
                                 {QStringLiteral("n"), 1}};
        // A member that is present but of another kind throws; an absent one gives the default (7)
        // or an empty string, except with requiredString, which throws.
        QVERIFY_THROWS_EXCEPTION(AppError, jsonfield::number(object, QStringLiteral("s")));
        QVERIFY_THROWS_EXCEPTION(AppError, jsonfield::integer(object, QStringLiteral("s")));
        QVERIFY_THROWS_EXCEPTION(AppError, jsonfield::string(object, QStringLiteral("n")));
        QVERIFY_THROWS_EXCEPTION(AppError, jsonfield::boolean(object, QStringLiteral("n")));
        QVERIFY_THROWS_EXCEPTION(AppError, jsonfield::object(object, QStringLiteral("n")));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 jsonfield::requiredString(object, QStringLiteral("absent")));
        QCOMPARE(jsonfield::integer(object, QStringLiteral("absent"), 7), 7);
        QCOMPARE(jsonfield::string(object, QStringLiteral("absent")), QString());
    }
};

QTEST_GUILESS_MAIN(TestOrderedJson)
#include "tst_ordered_json.moc"

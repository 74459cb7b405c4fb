/*
 * Checks the functions that turn a database Value into a double, integer, flag, time of day or
 * date, and also Value's own text and integer conversions. parseNum, parseInt and parseFlag are
 * lenient: null, unparsable or unexpected kinds give 0 or false. When parseNum is also given a
 * field name and a function name, it prints one DEBUG line, which DiagnosticsCapture collects.
 * requireNumber and requireInteger are strict: given text, they throw. A real outside qint64's
 * range makes parseInt throw an AppError with a fixed message and makes toInteger return nullopt.
 */
#include "core/app_error.h"
#include "db/value_parsing.h"
#include "support/diagnostics_capture.h"

#include <QTest>

using namespace std::chrono_literals;

// Lets QTest::addColumn and QFETCH carry Value and Duration in data rows.
Q_DECLARE_METATYPE(Value)
Q_DECLARE_METATYPE(Value::Duration)

class TestValueParsing : public QObject {
    Q_OBJECT

private slots:
    void realConversion_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("line"); // printed by the variant with lines
        // Null converts to 0.0, but with names given it also prints a line naming the field and
        // function.
        QTest::newRow("null") << Value() << 0.0
                              << QStringLiteral("DEBUG: Field preciop is null in getCategories");
        QTest::newRow("integer") << Value(qint64(7)) << 7.0 << QString();
        QTest::newRow("real") << Value(2.5) << 2.5 << QString();
        QTest::newRow("decimal") << Value(Value::Decimal{QStringLiteral("136.00")}) << 136.0
                                 << QString();
        // Surrounding spaces are accepted in text.
        QTest::newRow("text") << Value(QStringLiteral(" 12.5 ")) << 12.5 << QString();
        QTest::newRow("bytes") << Value(QByteArray("3.25")) << 3.25 << QString();
        QTest::newRow("unparsable text")
            << Value(QStringLiteral("doce")) << 0.0
            << QStringLiteral("DEBUG: Error parsing preciop: \"doce\"");
        // A date is neither null nor parsable, so it gives 0.0 and a line naming its kind.
        QTest::newRow("date") << Value(QDate(2025, 3, 7)) << 0.0
                              << QStringLiteral("DEBUG: Unexpected type for preciop: Date");
    }

    void realConversion() {
        QFETCH(Value, value);
        QFETCH(double, expected);
        QFETCH(QString, line);
        QCOMPARE(parseNum(value), expected);
        // Capture starts only after the call without names, so the lines compared come from the
        // named call alone.
        DiagnosticsCapture console;
        QCOMPARE(parseNum(value, QStringLiteral("preciop"), QStringLiteral("getCategories")),
                 expected);
        // An empty expected line means the named call must print nothing.
        QCOMPARE(console.lines(), line.isEmpty() ? QStringList() : QStringList{line});
    }

    void integerAndFlagConversion_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<qint64>("integer");
        QTest::addColumn<bool>("flag");
        QTest::newRow("null") << Value() << qint64(0) << false;
        // parseFlag is true only for the integer 1: 2 and the text "1" both give false.
        QTest::newRow("one") << Value(qint64(1)) << qint64(1) << true;
        QTest::newRow("two") << Value(qint64(2)) << qint64(2) << false;
        // Reals and decimals are truncated toward zero, so 3.9 gives 3 and -4.50 gives -4.
        QTest::newRow("real truncated") << Value(3.9) << qint64(3) << false;
        QTest::newRow("decimal truncated")
            << Value(Value::Decimal{QStringLiteral("-4.50")}) << qint64(-4) << false;
        QTest::newRow("text") << Value(QStringLiteral("3")) << qint64(3) << false;
        QTest::newRow("text one is not a flag") << Value(QStringLiteral("1")) << qint64(1) << false;
        // Text must hold a whole integer: "3.5" gives 0, not 3.
        QTest::newRow("text with decimals") << Value(QStringLiteral("3.5")) << qint64(0) << false;
        QTest::newRow("unparsable text") << Value(QStringLiteral(".t.")) << qint64(0) << false;
        QTest::newRow("bytes") << Value(QByteArray("12")) << qint64(12) << false;
        QTest::newRow("real at the qint64 minimum")
            << Value(-0x1p63) << std::numeric_limits<qint64>::min() << false;
    }

    void integerAndFlagConversion() {
        QFETCH(Value, value);
        QFETCH(qint64, integer);
        QFETCH(bool, flag);
        QCOMPARE(parseInt(value), integer);
        QCOMPARE(parseFlag(value), flag);
    }

    // Converting such a real is undefined behaviour: it is an error, and no integer at all.
    void integersOutOfRange_data() {
        QTest::addColumn<Value>("value");
        QTest::addColumn<QString>("shown");
        // 0x1p63 is 2^63, one past qint64's maximum, and the message shows the double's shortest
        // text.
        QTest::newRow("2^63") << Value(0x1p63) << QStringLiteral("9223372036854776000");
        // -1e19 lies below -2^63 (about -9.22e18).
        QTest::newRow("below the minimum") << Value(-1e19) << QStringLiteral("-1e+19");
        QTest::newRow("huge decimal")
            << Value(Value::Decimal{QStringLiteral("1E+30")}) << QStringLiteral("1e+30");
        QTest::newRow("infinity") << Value(std::numeric_limits<double>::infinity())
                                  << QStringLiteral("inf");
        QTest::newRow("NaN") << Value(std::numeric_limits<double>::quiet_NaN())
                             << QStringLiteral("nan");
    }

    void integersOutOfRange() {
        QFETCH(Value, value);
        QFETCH(QString, shown);
        try {
            parseInt(value);
            QFAIL("converted");
        } catch (const AppError &error) {
            QCOMPARE(error.message(),
                     QStringLiteral("Número fuera del rango de los enteros en una columna: ") +
                         shown);
        }
        // toInteger refuses the same values quietly, with nullopt instead of an exception.
        QCOMPARE(value.toInteger(), std::nullopt);
    }

    void strictNumbers() {
        QCOMPARE(requireNumber(Value(Value::Decimal{QStringLiteral("9.75")}), QStringLiteral("x")),
                 9.75);
        // The third argument is what null gives, here 1.0 instead of 0.
        QCOMPARE(requireNumber(Value(), QStringLiteral("proad"), 1.0), 1.0);
        // A numeric text is still refused by the strict readers.
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 requireNumber(Value(QStringLiteral("9")), QStringLiteral("x")));
        QCOMPARE(requireInteger(Value(qint64(4)), QStringLiteral("x")), 4);
        QCOMPARE(requireInteger(Value(), QStringLiteral("x")), 0);
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 requireInteger(Value(QStringLiteral("4")), QStringLiteral("x")));
    }

    void textOfDurations_data() {
        QTest::addColumn<Value::Duration>("duration");
        QTest::addColumn<QString>("text");
        QTest::newRow("within a day")
            << Value::Duration(19h + 5min + 59s + 999ms) << QStringLiteral("19:05:59");
        // Hours do not wrap at 24: the TIME maximum prints as 838 hours.
        QTest::newRow("TIME maximum")
            << Value::Duration(838h + 59min + 59s) << QStringLiteral("838:59:59");
        QTest::newRow("negative") << Value::Duration(-(1h + 30min)) << QStringLiteral("-01:30:00");
        // The most negative value the type holds, whose hour part runs to ten digits.
        QTest::newRow("most negative")
            << Value::Duration::min() << QStringLiteral("-2562047788:00:54");
    }

    void textOfDurations() {
        QFETCH(Value::Duration, duration);
        QFETCH(QString, text);
        QCOMPARE(Value(duration).toText(), text);
    }

    void timesOfDayAndDates() {
        // Only a Duration gives a time of day, and its seconds are dropped; text such as "19:05"
        // gives nullopt.
        QCOMPARE(parseHourMinute(Value(Value::Duration(19h + 5min + 59s))),
                 QStringLiteral("19:05"));
        QCOMPARE(parseHourMinute(Value(Value::Duration(7min))), QStringLiteral("00:07"));
        QCOMPARE(parseHourMinute(Value()), std::nullopt);
        QCOMPARE(parseHourMinute(Value(QStringLiteral("19:05"))), std::nullopt);
        // A bare date reads as a date-time at midnight, and a date-time reads as a date by
        // dropping its time.
        QCOMPARE(parseDateTime(Value(QDate(2025, 3, 7))),
                 QDateTime(QDate(2025, 3, 7), QTime(0, 0)));
        const QDateTime moment(QDate(2025, 3, 7), QTime(19, 5));
        QCOMPARE(parseDateTime(Value(moment)), moment);
        QCOMPARE(parseDateTime(Value(QStringLiteral("2025-03-07"))), std::nullopt);
        QCOMPARE(parseDate(Value(moment)), QDate(2025, 3, 7));
        QCOMPARE(parseDate(Value(QDate(2025, 3, 7))), QDate(2025, 3, 7));
        QCOMPARE(parseDate(Value()), std::nullopt);
    }
};

// Creates a QCoreApplication and runs every private slot; the moc include serves the Q_OBJECT
// class defined in this file.
QTEST_GUILESS_MAIN(TestValueParsing)
#include "tst_value_parsing.moc"

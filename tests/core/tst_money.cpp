/*
 * Checks money formatting. formatBs prints "Bs " with dots grouping thousands and a comma before
 * two decimals; formatBsFeria uses "Bs. " with the same digits, and formatUsd uses US grouping
 * after a prefix that defaults to "$".
 */
#include "core/money.h"

#include <QTest>

class TestMoney : public QObject {
    Q_OBJECT

private slots:
    void bolivarsReadAsInVenezuela_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0.0 << "Bs 0,00";
        // 12.345 is expected to show as 12,35, rounded up at the third decimal.
        QTest::newRow("cents rounded") << 12.345 << "Bs 12,35";
        QTest::newRow("thousands") << 1234.5 << "Bs 1.234,50";
        QTest::newRow("millions") << 99999999.99 << "Bs 99.999.999,99";
        // The minus sign comes after the prefix.
        QTest::newRow("negative") << -5.0 << "Bs -5,00";
    }

    void bolivarsReadAsInVenezuela() {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(formatBs(amount), shown);
    }

    // The fair screens: bolivars with "Bs. ", dollars in US format with "$" or "$ ".
    void fairAmounts() {
        QCOMPARE(formatBsFeria(1234.5), QStringLiteral("Bs. 1.234,50"));
        QCOMPARE(formatBsFeria(12.345), QStringLiteral("Bs. 12,35"));
        QCOMPARE(formatUsd(1234.5), QStringLiteral("$1,234.50"));
        // The second argument replaces the "$" prefix.
        QCOMPARE(formatUsd(3.456, QStringLiteral("$ ")), QStringLiteral("$ 3.46"));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"

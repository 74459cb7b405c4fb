/*
 * Checks PhoneNumber::read, which turns typed or imported text into stored digits with their
 * dialling code, the country they belong to and whether the length fits that country. The region
 * argument is the country assumed for national numbers; a leading + or a known dialling code can
 * select another. It also checks the country list behind the selector and its fallback to
 * Venezuela.
 */
#include "core/phone_number.h"

#include <QTest>

class TestPhoneNumber : public QObject {
    Q_OBJECT

private slots:
    // What the customer sheet makes of a phone, typed in the field with a country chosen or
    // read from the ERP: the stored form, the country it belongs to, and whether it is a
    // number of that country's length.
    void read_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("plausible");

        // The trunk 0 is dropped and the dialling code 58 is put in front.
        QTest::newRow("Venezuelan mobile with its trunk 0") << "04141234567"
                                                            << "VE"
                                                            << "584141234567"
                                                            << "VE" << true;
        QTest::newRow("international with separators") << "+58 414-123.45.67"
                                                       << "VE"
                                                       << "584141234567"
                                                       << "VE" << true;
        // A dialling code with nothing after it stores nothing and still counts as plausible, like
        // empty or blank input.
        QTest::newRow("the dialling code alone") << "58"
                                                 << "VE"
                                                 << ""
                                                 << "VE" << true;
        QTest::newRow("the dialling code with its plus") << "+58"
                                                         << "VE"
                                                         << ""
                                                         << "VE" << true;
        QTest::newRow("nothing") << ""
                                 << "VE"
                                 << ""
                                 << "VE" << true;
        QTest::newRow("blanks") << "   "
                                << "VE"
                                << ""
                                << "VE" << true;
        // The + marks an international number, so the country read is US although VE was chosen.
        QTest::newRow("another country's number") << "+1 202 555 0143"
                                                  << "VE"
                                                  << "12025550143"
                                                  << "US" << true;
        QTest::newRow("letters") << "abc"
                                 << "VE"
                                 << ""
                                 << "VE" << false;
        // Letters are dropped and the remaining digits are kept, 0414 and 4567 giving 584144567,
        // which is not plausible.
        QTest::newRow("letters among digits") << "0414-ABC-4567"
                                              << "VE"
                                              << "584144567"
                                              << "VE" << false;
        QTest::newRow("national number without the 0") << "4141234567"
                                                       << "VE"
                                                       << "584141234567"
                                                       << "VE" << true;
        // Digits already starting with 58 are recognised and not given a second 58.
        QTest::newRow("a stored phone read again") << "584141234567"
                                                   << "VE"
                                                   << "584141234567"
                                                   << "VE" << true;
        QTest::newRow("a stored foreign phone") << "12025550143"
                                                << "VE"
                                                << "12025550143"
                                                << "US" << true;
        // The trunk 0 is dropped even when the length is wrong.
        QTest::newRow("too short keeps no trunk 0") << "0414123"
                                                    << "VE"
                                                    << "58414123"
                                                    << "VE" << false;
        QTest::newRow("too long") << "041412345678"
                                  << "VE"
                                  << "5841412345678"
                                  << "VE" << false;
        // With US chosen, the brackets, blanks and dash go and the 1 is put in front.
        QTest::newRow("typed in the chosen country") << "(202) 555-0143"
                                                     << "US"
                                                     << "12025550143"
                                                     << "US" << true;
        QTest::newRow("Caracas landline") << "0212 555 1234"
                                          << "VE"
                                          << "582125551234"
                                          << "VE" << true;
    }

    void read() {
        QFETCH(QString, text);
        QFETCH(QString, region);
        QFETCH(QString, stored);
        QFETCH(QString, country);
        QFETCH(bool, plausible);
        const PhoneNumber phone = PhoneNumber::read(text, region);
        QCOMPARE(phone.stored(), stored);
        QCOMPARE(phone.region, country);
        QCOMPARE(phone.plausible, plausible);
        // isEmpty follows the stored form being empty.
        QCOMPARE(phone.isEmpty(), stored.isEmpty());
    }

    // The selector lists every country once, by name, with its dialling code and flag; an
    // unknown code falls back to Venezuela.
    void countries() {
        const QList<PhoneCountry> &all = phoneCountries();
        // The list holds more than 200 countries.
        QVERIFY(all.size() > 200);
        QCOMPARE(phoneCountry(QStringLiteral("VE")),
                 (PhoneCountry{"VE", "Venezuela", "58", QStringLiteral("🇻🇪")}));
        QCOMPARE(phoneCountry(QStringLiteral("CO")).dialCode, QStringLiteral("57"));
        // An unknown code gives the Venezuela entry.
        QCOMPARE(phoneCountry(QStringLiteral("XX")).region, QStringLiteral("VE"));
        // Every neighbouring pair must be in locale-aware name order.
        for (qsizetype i = 1; i < all.size(); ++i)
            QVERIFY2(QString::localeAwareCompare(all[i - 1].name, all[i].name) <= 0,
                     qPrintable(all[i].name));
    }
};

QTEST_GUILESS_MAIN(TestPhoneNumber)
#include "tst_phone_number.moc"

/*
 * Normalizes typed phone numbers with libphonenumber and lists the countries it supports. read
 * keeps only the digits and rejects a bare dialling code. It then parses the number nationally or
 * with a leading +, and returns its national significant number, its region and whether it is
 * possible. stored puts the region's dialling code in front. phoneCountries builds a sorted list
 * once, and phoneCountry looks a region up there, falling back to PhoneNumber::defaultRegion.
 */
#include "core/phone_number.h"

#include <QLocale>
#include <algorithm>
#include <optional>
#include <phonenumbers/phonenumberutil.h>
#include <set>

using i18n::phonenumbers::PhoneNumberUtil;
using LibPhoneNumber = i18n::phonenumbers::PhoneNumber;

namespace {
const PhoneNumberUtil &util() {
    // GetInstance returns the library's shared instance, which is never deleted here.
    return *PhoneNumberUtil::GetInstance();
}

std::optional<LibPhoneNumber> parse(const QString &text, const QString &region) {
    LibPhoneNumber number;
    if (util().Parse(text.toStdString(), region.toStdString(), &number) !=
        PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    return number;
}

bool isValid(const std::optional<LibPhoneNumber> &number) {
    return number && util().IsValidNumber(*number);
}

QString regionOfCode(int dialCode) {
    std::string region;
    // For a code that no region uses, the library answers ZZ, which read checks for.
    util().GetRegionCodeForCountryCode(dialCode, &region);
    return QString::fromStdString(region);
}

QString flagOf(const QString &region) {
    QString flag;
    // Each letter's regional indicator symbol; a pair of them is drawn as the flag.
    for (const QChar letter : region) {
        // Example: VE gives U+1F1FB followed by U+1F1EA.
        const char32_t indicator = 0x1F1E6 + char32_t(letter.toUpper().unicode() - u'A');
        flag += QString::fromUcs4(&indicator, 1);
    }
    return flag;
}
} // namespace

PhoneNumber PhoneNumber::read(const QString &text, const QString &region) {
    const QString trimmed = text.trimmed();
    QString digits;
    for (const QChar c : trimmed)
        if (c >= u'0' && c <= u'9')
            digits += c;
    if (digits.isEmpty())
        return {region, {}, trimmed.isEmpty()};
    // "+58" or a typed "58" alone are the dialling code, not a customer's phone: storing them
    // made every such customer one row of `clientes`.
    const bool international = trimmed.startsWith(u'+');
    // With a +, up to three digits that name a real dialling code count as no number, so +58
    // stores nothing. Without a +, only the chosen country's own code typed alone matches.
    if (international ? digits.size() <= 3 && regionOfCode(digits.toInt()) != QStringLiteral("ZZ")
                      : digits == phoneCountry(region).dialCode)
        return {region, {}, true};

    // A national number of the chosen country first; digits that only make sense with a
    // country code in front (a phone stored as "12025550143") are read as such.
    std::optional<LibPhoneNumber> number;
    if (international) {
        number = parse(QLatin1Char('+') + digits, region);
    } else {
        number = parse(digits, region);
        // Digits starting with 0 are not retried with a +, since no country code begins with 0.
        if (!isValid(number) && !digits.startsWith(u'0')) {
            const std::optional<LibPhoneNumber> withCode = parse(QLatin1Char('+') + digits, region);
            if (isValid(withCode))
                number = withCode;
        }
    }
    // A parse failure keeps the raw digits and marks them not plausible.
    if (!number)
        return {region, digits, false};

    std::string significant;
    util().GetNationalSignificantNumber(*number, &significant);
    PhoneNumber phone{region, QString::fromStdString(significant),
                      util().IsPossibleNumberWithReason(*number) == PhoneNumberUtil::IS_POSSIBLE};
    // A number from another country takes that country's region, so stored() writes its dialling
    // code instead of the chosen one. When no single region owns the number, the main region for
    // its code is used.
    if (number->country_code() != phoneCountry(region).dialCode.toInt()) {
        std::string own;
        util().GetRegionCodeForNumber(*number, &own);
        phone.region =
            own == "ZZ" ? regionOfCode(number->country_code()) : QString::fromStdString(own);
    }
    // The library keeps the trunk prefix of a number too short to be one; it is never part of
    // the stored form.
    std::string trunk;
    util().GetNddPrefixForRegion(phone.region.toStdString(), true, &trunk);
    // Only for numbers that are not plausible, and only when the region has a trunk prefix to
    // strip.
    if (!phone.plausible && !trunk.empty() &&
        phone.national.startsWith(QString::fromStdString(trunk)))
        phone.national.remove(0, qsizetype(trunk.size()));
    return phone;
}

QString PhoneNumber::stored() const {
    // An empty national part gives empty text, never the dialling code alone.
    return national.isEmpty() ? QString() : phoneCountry(region).dialCode + national;
}

const QList<PhoneCountry> &phoneCountries() {
    static const QList<PhoneCountry> countries = [] {
        std::set<std::string> regions;
        util().GetSupportedRegions(&regions);
        QList<PhoneCountry> all;
        for (const std::string &code : regions) {
            const QString region = QString::fromStdString(code);
            const QLocale::Territory territory = QLocale::codeToTerritory(region);
            // Regions unknown to QLocale are shown by their code.
            all.append({region,
                        territory == QLocale::AnyTerritory ? region
                                                           : QLocale::territoryToString(territory),
                        QString::number(util().GetCountryCodeForRegion(code)), flagOf(region)});
        }
        std::sort(all.begin(), all.end(), [](const PhoneCountry &a, const PhoneCountry &b) {
            // Sorted once by name using the user's locale; the list then stays fixed for the
            // process.
            return QString::localeAwareCompare(a.name, b.name) < 0;
        });
        return all;
    }();
    return countries;
}

PhoneCountry phoneCountry(const QString &region) {
    const QList<PhoneCountry> &countries = phoneCountries();
    const auto found =
        std::find_if(countries.cbegin(), countries.cend(),
                     [&region](const PhoneCountry &country) { return country.region == region; });
    if (found != countries.cend())
        return *found;
    // An unknown region falls back to the default region's entry. If even that is missing, an
    // empty PhoneCountry ends the recursion.
    return region == PhoneNumber::defaultRegion ? PhoneCountry{}
                                                : phoneCountry(PhoneNumber::defaultRegion);
}

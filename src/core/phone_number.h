#pragma once

#include <QList>
#include <QString>

// A customer's phone as the fair keeps it on its tables and in `clientes`, and as the
// notification relay expects it: the country's dialling code followed by the national number,
// digits only, without "+" and without the national trunk prefix ("0414-123.45.67" typed in
// Venezuela is "584141234567").
struct PhoneNumber {
    static inline const QString defaultRegion = QStringLiteral("VE");

    QString region;   // the number's country, an ISO code ("VE")
    QString national; // the national significant number, digits only; empty: no number
    // False when what was typed is not a number of a length the country uses (nor empty).
    bool plausible = true;

    // Reads a phone as typed or as stored. A national number is read in `region`'s plan; one
    // beginning with "+" (or an international prefix) carries its own country. Every character
    // but the digits is dropped. A bare dialling code is no number.
    static PhoneNumber read(const QString &text, const QString &region = defaultRegion);

    bool isEmpty() const { return national.isEmpty(); }
    // The stored form; empty when there is no number.
    QString stored() const;

    bool operator==(const PhoneNumber &) const = default;
};

// A country of the phone field's selector.
struct PhoneCountry {
    QString region;   // ISO code
    QString name;     // in English, as the country search matches it
    QString dialCode; // digits, without "+"
    QString flag;     // the flag emoji

    bool operator==(const PhoneCountry &) const = default;
};

// Every country with a dialling code, by name.
const QList<PhoneCountry> &phoneCountries();
// The country of `region`; Venezuela for a code that has no dialling code.
PhoneCountry phoneCountry(const QString &region);

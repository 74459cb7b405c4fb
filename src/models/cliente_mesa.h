#pragma once

#include <QString>

// The customer a table carries, ready to be notified.
struct ClienteMesa {
    QString nombre;
    // Trimmed, a leading 0 replaced by the country code 58: the form the relay takes.
    QString telefono;
    QString telefono_raw; // as stored on the table

    bool operator==(const ClienteMesa &) const = default;
};

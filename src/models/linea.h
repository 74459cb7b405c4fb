/*
 * Holds a product line's id and code as read by Linea::fromJson from JSON.
 */
#pragma once

#include <QJsonObject>
#include <QString>

// A product line.
struct Linea {
    int idlin = 0;
    QString codlin;

    static Linea fromJson(const QJsonObject &json);

    bool operator==(const Linea &) const = default;
};

#pragma once

#include "core/ordered_json.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One line of a table's open account as read back.
struct DataFaveItem {
    // The line's row (detafavea IDFAVE): what a change to this one line addresses, since several
    // lines may carry one article with different notes and prices. 0 when not read from a row.
    int idfave = 0;
    QString codcli;  // table code
    QString nrofave; // "FACTESPERA"
    QString codart;
    int canven = 0;
    std::optional<QString> desser; // the line's note
    std::optional<QString> desart; // the article's name
    double preciop = 0.0;          // tax-inclusive unit price
    double ivaven = 0.0;
    double iscven = 0.0;
    bool icui = false;
    std::optional<QString> horfachab; // time the line was registered

    // Text keys must hold texts and number keys numbers, or be absent; anything else throws
    // AppError. The row identity comes from "idfave".
    static DataFaveItem fromJson(const QJsonObject &json);
    // The eleven keys of the line in their fixed order, without the row identity, which belongs
    // to the database and not to the record's stored form; absent texts are written as null.
    OrderedJson toJson() const;

    bool operator==(const DataFaveItem &) const = default;
};

#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>

struct MesaPv;

// One pending table alert, as the status poll finds it. Alerts are the same alert when they
// are of the same table and type; the text and the time take no part.
struct AlertMessage {
    QString mesapvn;
    int alertType = 0; // the table's `alerta`, 2 to 5
    QString message;
    QDateTime timestamp; // when the alert object was built

    // The alert of a table, from its `alerta`, stamped now.
    static AlertMessage fromMesa(const MesaPv &mesa);

    bool operator==(const AlertMessage &other) const {
        return mesapvn == other.mesapvn && alertType == other.alertType;
    }
};

size_t qHash(const AlertMessage &alert, size_t seed = 0) noexcept;

// How an alert type is shown, on the cards, in the notices and in the alert center.
struct AlertStyle {
    QString icon; // Material Icons ligature
    QColor color;
};

// Types 2 to 5; any other type gets a grey error outline.
AlertStyle alertStyle(int alertType);

// The text of the notice that announces a new alert; empty for a type that is not announced.
QString alertNoticeText(const QString &mesapvn, int alertType);

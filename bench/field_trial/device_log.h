#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One line of a device's log: what it did and what its screens told it.
struct DeviceEvent {
    qint64 t = 0; // ms since the epoch
    QString dev;
    QString ev;
    QJsonObject data;

    bool ok() const { return data.value(QStringLiteral("ok")).toBool(); }
    double ms() const { return data.value(QStringLiteral("ms")).toDouble(); }
    QString text(const char *key) const { return data.value(QLatin1String(key)).toString(); }
};

// Every event of the logs, in time order. A line cut short by a killed device is skipped and
// counted.
struct DeviceLogs {
    QList<DeviceEvent> events;
    int unreadableLines = 0;

    static DeviceLogs read(const QStringList &files);
};

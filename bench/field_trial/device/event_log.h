#pragma once

#include <QFile>
#include <QJsonObject>
#include <QString>

// The device's own record of what it did and what it was told: one JSON object per line,
// appended and flushed as each event happens, so a device killed at any moment leaves only
// complete lines behind.
class EventLog {
public:
    EventLog(const QString &path, QString device);

    bool isOpen() const { return _file.isOpen(); }
    QString errorString() const { return _file.errorString(); }
    // Writes `fields` with "t" (milliseconds since the epoch), "dev" and "ev".
    void write(const QString &event, QJsonObject fields = {});

private:
    QFile _file;
    QString _device;
};

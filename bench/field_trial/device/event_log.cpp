#include "event_log.h"

#include <QDateTime>
#include <QJsonDocument>

EventLog::EventLog(const QString &path, QString device)
    : _file(path)
    , _device(std::move(device)) {
    // Unbuffered: each line reaches the file with one write, whatever happens next.
    _file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
}

void EventLog::write(const QString &event, QJsonObject fields) {
    fields.insert(QStringLiteral("t"), QDateTime::currentMSecsSinceEpoch());
    fields.insert(QStringLiteral("dev"), _device);
    fields.insert(QStringLiteral("ev"), event);
    _file.write(QJsonDocument(fields).toJson(QJsonDocument::Compact) + '\n');
}

/*
 * Merges device log files, each holding one JSON object per line, into one list of events sorted
 * by time.
 */
#include "device_log.h"

#include <QFile>
#include <QJsonDocument>
#include <algorithm>

DeviceLogs DeviceLogs::read(const QStringList &files) {
    DeviceLogs logs;
    for (const QString &name : files) {
        QFile file(name);
        // A file that can't be opened is skipped without being counted.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                continue;
            const QJsonDocument document = QJsonDocument::fromJson(line);
            // Lines that aren't a JSON object, such as one cut short, add to unreadableLines;
            // blank lines are not counted.
            if (!document.isObject()) {
                ++logs.unreadableLines;
                continue;
            }
            const QJsonObject object = document.object();
            // t is read as a double and truncated to whole ms. The whole object is kept for ok, ms
            // and text.
            logs.events.append({.t = qint64(object.value(QStringLiteral("t")).toDouble()),
                                .dev = object.value(QStringLiteral("dev")).toString(),
                                .ev = object.value(QStringLiteral("ev")).toString(),
                                .data = object});
        }
    }
    // The sort is stable, so events with the same t keep their file order and line order.
    std::stable_sort(logs.events.begin(), logs.events.end(),
                     [](const DeviceEvent &a, const DeviceEvent &b) { return a.t < b.t; });
    return logs;
}

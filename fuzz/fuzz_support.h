#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// What the fuzz targets share.
namespace fuzzsupport {

// The input as bytes, without a copy.
inline QByteArray bytes(const uint8_t *data, size_t size) {
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Silences the console lines, which the targets would print by the million.
void quietDiagnostics();
// A directory of this process for the files a target writes, in memory when /dev/shm exists.
// Removed at exit.
QString scratchDirectory();
// Replaces the file at `path` with `content`.
void writeFile(const QString &path, const QByteArray &content);

// Stops the run as a crash: a target found a broken property.
[[noreturn]] void fail(const char *what);

} // namespace fuzzsupport

/*
 * Sends diagnostic lines to an installed sink, or to stderr, under one mutex. It also collects a
 * symbolic backtrace where execinfo.h is available.
 */
#include "core/diagnostics.h"

#include <QMutex>
#include <QStringList>
#include <cstdio>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define RESTAURANTE_HAS_BACKTRACE 1
#endif

namespace diagnostics {
namespace {
QMutex sinkMutex;
Sink currentSink;
} // namespace

void line(const QString &text) {
    QMutexLocker lock(&sinkMutex);
    if (currentSink) {
        // The sink runs while the non-recursive mutex is held, so a sink that calls line or
        // setSink would block forever.
        currentSink(text);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
    std::fputc('\n', stderr);
}

Sink setSink(Sink sink) {
    QMutexLocker lock(&sinkMutex);
    // Returns the previous sink, so a test can put it back after capturing.
    return std::exchange(currentSink, std::move(sink));
}

QString stackTrace() {
#ifdef RESTAURANTE_HAS_BACKTRACE
    void *frames[32];
    // At most 32 frames are taken; deeper stacks are cut off.
    const int count = backtrace(frames, 32);
    // backtrace_symbols returns one malloc'd block, which is freed once below.
    char **symbols = backtrace_symbols(frames, count);
    if (!symbols)
        return {};
    QStringList lines;
    for (int i = 1; i < count; ++i) // skip this function
        lines << QString::fromLocal8Bit(symbols[i]);
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
#else
    return {};
#endif
}

} // namespace diagnostics

/*
 * Collects diagnostic lines by installing a sink on construction and clearing it on destruction.
 * The sink may be called from other threads, so every access to the lines takes the mutex and
 * readers get a copy. waitFor polls those copies every 10 ms until a match appears or the deadline
 * passes.
 */
#include "support/diagnostics_capture.h"

#include "core/diagnostics.h"

#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>

DiagnosticsCapture::DiagnosticsCapture() {
    // Read once, so changing the variable later has no effect on a capture already built.
    const bool echo = qEnvironmentVariableIntValue("RESTAURANTE_TEST_ECHO") != 0;
    diagnostics::setSink([this, echo](const QString &line) {
        if (echo)
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        QMutexLocker lock(&_mutex);
        _lines << line;
    });
}

DiagnosticsCapture::~DiagnosticsCapture() {
    diagnostics::setSink({});
}

QStringList DiagnosticsCapture::lines() const {
    QMutexLocker lock(&_mutex);
    return _lines;
}

QStringList DiagnosticsCapture::linesContaining(const QString &text) const {
    return lines().filter(text);
}

bool DiagnosticsCapture::waitFor(const QString &text, std::chrono::milliseconds timeout) const {
    const QDeadlineTimer deadline(timeout);
    while (linesContaining(text).isEmpty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
    return true;
}

void DiagnosticsCapture::clear() {
    QMutexLocker lock(&_mutex);
    _lines.clear();
}

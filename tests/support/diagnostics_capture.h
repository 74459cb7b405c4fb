#pragma once

#include <QMutex>
#include <QStringList>
#include <chrono>

// Collects the console diagnostics printed while it lives. Set RESTAURANTE_TEST_ECHO=1 to also
// see them on the console.
class DiagnosticsCapture {
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();

    QStringList lines() const;
    QStringList linesContaining(const QString &text) const;
    // Waits until a line containing `text` was printed.
    bool waitFor(const QString &text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    void clear();

private:
    mutable QMutex _mutex;
    QStringList _lines;
};

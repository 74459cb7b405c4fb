/*
 * Helpers shared by the fuzz targets: one scratch directory per process, a file writer for it, a
 * sink that drops diagnostic lines, and a failure that aborts so the fuzzer records the input as a
 * crash.
 */
#include "fuzz_support.h"

#include "core/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

void quietDiagnostics() {
    diagnostics::setSink([](const QString &) {});
}

QString scratchDirectory() {
    // Made on the first call and kept for the process; QTemporaryDir fills XXXXXX with a unique
    // suffix.
    static const QTemporaryDir directory((QDir(QStringLiteral("/dev/shm")).exists()
                                              ? QStringLiteral("/dev/shm")
                                              : QDir::tempPath()) +
                                         QStringLiteral("/restaurante-fuzz-XXXXXX"));
    if (!directory.isValid())
        fail("no scratch directory");
    return directory.path();
}

void writeFile(const QString &path, const QByteArray &content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) < 0)
        fail("cannot write a scratch file");
}

void fail(const char *what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

} // namespace fuzzsupport

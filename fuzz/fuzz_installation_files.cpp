// The installation file and the packaged .env: any bytes as `KEY=value` lines.
#include "core/env_file.h"
#include "core/installation_settings.h"
#include "fuzz_support.h"

#include <QDir>

// Each key must be non-empty and equal to its trimmed form, so a key such as " A" breaks the
// property; values are not checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray content = fuzzsupport::bytes(data, size);
    const QHash<QString, QString> values = envfile::parse(content);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().isEmpty() || it.key() != it.key().trimmed())
            fuzzsupport::fail("an empty key or one with blanks around");
    }

    const QString path = QDir(fuzzsupport::scratchDirectory()).filePath(QStringLiteral("i.env"));
    fuzzsupport::writeFile(path, content);
    // The same bytes are read as the installation file; the result is discarded, so only a crash
    // counts.
    InstallationSettings::fromFile(path);
    return 0;
}

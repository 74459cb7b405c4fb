#pragma once

#include "core/preference_store.h"

#include <QDir>
#include <QFile>

// Makes every write of the device's preferences fail: the store's file is replaced by a
// folder, which no rename can overwrite (not even root's). Undone when it goes.
class BlockedPreferences {
public:
    BlockedPreferences()
        : _file(QDir(PreferenceStore::instance().directory())
                    .filePath(QStringLiteral("preferences.json"))) {
        QFile::rename(_file, _file + QStringLiteral(".aside"));
        QDir().mkpath(_file + QStringLiteral("/ocupado"));
    }
    ~BlockedPreferences() {
        QDir(_file).removeRecursively();
        QFile::rename(_file + QStringLiteral(".aside"), _file);
    }

private:
    QString _file;
};

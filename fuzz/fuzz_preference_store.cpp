// preferences.json as found on the device: any bytes. Reading a key gives its value or an
// AppError, and a write keeps every other entry as it was read.
#include "core/app_error.h"
#include "core/preference_store.h"
#include "fuzz_support.h"

#include <QDir>

namespace {

// Every way the program reads `key`, as text.
QString readings(const PreferenceStore &store, const QString &key) {
    // One line per key holds its presence, the string reading, the int reading and getIntSafe with
    // -1 as fallback, so any change in how a key reads changes the text.
    QString result = store.contains(key) ? QStringLiteral("present") : QStringLiteral("absent");
    try {
        // An AppError message goes into the text too, so a key that failed to read before the
        // write must fail with the same message after it.
        result += u' ' + store.getString(key).value_or(QStringLiteral("<none>"));
    } catch (const AppError &error) {
        result += QStringLiteral(" error ") + error.message();
    }
    try {
        result += u' ' + QString::number(store.getInt(key).value_or(-1));
    } catch (const AppError &error) {
        result += QStringLiteral(" error ") + error.message();
    }
    return result + u' ' + QString::number(store.getIntSafe(key, -1));
}

QString allReadings(const PreferenceStore &store) {
    // The keys the program reads plus two short ones; the written key "escrita" is left out, so
    // its own new value is not compared.
    static const QStringList keys{QStringLiteral("mysql_host"),
                                  QStringLiteral("mysql_port"),
                                  QStringLiteral("mysql_user"),
                                  QStringLiteral("mysql_db_restaurante"),
                                  QStringLiteral("mysql_timeout"),
                                  QStringLiteral("mysql_serie"),
                                  QStringLiteral("user_rif"),
                                  QStringLiteral("a"),
                                  QStringLiteral("b")};
    QString result;
    for (const QString &key : keys)
        result += readings(store, key) + u'\n';
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::quietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString directory = fuzzsupport::scratchDirectory();
    fuzzsupport::writeFile(QDir(directory).filePath(QStringLiteral("preferences.json")),
                           fuzzsupport::bytes(data, size));
    PreferenceStore store(directory);
    const QString before = allReadings(store);
    // The write goes through this store, but the check reads through a fresh PreferenceStore on
    // the same directory, so it compares what reached the file against what was read before the
    // write.
    store.setString(QStringLiteral("escrita"), QStringLiteral("x"));
    if (allReadings(PreferenceStore(directory)) != before)
        fuzzsupport::fail("a write changed what the other preferences read");
    return 0;
}

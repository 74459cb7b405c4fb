/*
 * Reads and writes the kitchen display's two alert thresholds in the preference store. Each getter
 * and setter passes its key, and for reads its default, to one private helper that runs the store
 * call through QtConcurrent on Qt's global thread pool and returns a future. The tasks capture the
 * store by reference, so it must outlive every pending future.
 */
#include "services/comandas_preferences_service.h"

#include <QtConcurrent/QtConcurrentRun>
#include <limits>

namespace {
const QString firstAlertKey = QStringLiteral("first_alert_minutes_key");
const QString secondAlertKey = QStringLiteral("second_alert_minutes_key");
} // namespace

ComandasPreferencesService::ComandasPreferencesService(PreferenceStore &store)
    : _store(store) {}

QFuture<int> ComandasPreferencesService::getFirstAlertMinutes() const {
    return _read(firstAlertKey, defaultFirstAlertMinutes);
}

QFuture<int> ComandasPreferencesService::getSecondAlertMinutes() const {
    return _read(secondAlertKey, defaultSecondAlertMinutes);
}

QFuture<void> ComandasPreferencesService::setFirstAlertMinutes(int minutes) const {
    return _write(firstAlertKey, minutes);
}

QFuture<void> ComandasPreferencesService::setSecondAlertMinutes(int minutes) const {
    return _write(secondAlertKey, minutes);
}

// Off the interface thread: a write replaces the settings file before it returns.
QFuture<int> ComandasPreferencesService::_read(const QString &key, int fallback) const {
    return QtConcurrent::run([&store = _store, key, fallback] {
        // getIntSafe gives 64 bits, and int() would wrap an out-of-range value; a stored
        // 3000000000 lies outside int and so yields the default instead.
        const qint64 minutes = store.getIntSafe(key, fallback);
        const bool fits = minutes >= std::numeric_limits<int>::min() &&
                          minutes <= std::numeric_limits<int>::max();
        return fits ? int(minutes) : fallback;
    });
}

QFuture<void> ComandasPreferencesService::_write(const QString &key, int minutes) const {
    return QtConcurrent::run([&store = _store, key, minutes] { store.setInt(key, minutes); });
}

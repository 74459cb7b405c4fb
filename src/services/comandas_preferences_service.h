#pragma once

#include "core/preference_store.h"

#include <QFuture>

// The kitchen display's two delay thresholds, in whole minutes, kept on this device: a ticket
// older than the first is late, older than the second urgent.
class ComandasPreferencesService {
public:
    static constexpr int defaultFirstAlertMinutes = 10;
    static constexpr int defaultSecondAlertMinutes = 20;

    explicit ComandasPreferencesService(PreferenceStore &store = PreferenceStore::instance());

    // The stored value, or the default when there is none or it is no whole number.
    QFuture<int> getFirstAlertMinutes() const;
    QFuture<int> getSecondAlertMinutes() const;
    // Stores the value as given: the kitchen decides what its thresholds mean.
    QFuture<void> setFirstAlertMinutes(int minutes) const;
    QFuture<void> setSecondAlertMinutes(int minutes) const;

private:
    QFuture<int> _read(const QString &key, int fallback) const;
    QFuture<void> _write(const QString &key, int minutes) const;

    PreferenceStore &_store;
};

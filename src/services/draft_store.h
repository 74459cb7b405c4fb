#pragma once

#include "core/preference_store.h"
#include "models/person.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <optional>

// A loaded draft: the cart lines, the table's delivery data and its diners.
template<typename Line>
struct Draft {
    QList<Line> cart;
    std::optional<QString> deliveryInfo;
    QList<Person> people;
};

// What the waiter and the fair draft stores share: the stored document and the queue. Queued
// calls carry a copy of the store's settings, so they complete even when the screen that
// started them is gone.
//
// A draft is one text entry of the preference store holding the JSON object
// {"cart_items": [lines], "delivery_info": text or null, "people": [{"id", "name"}]}. Every call
// runs on one serial queue in the order it was made, so saves started one after another without
// waiting leave the last one stored, and a load sees every save started before it.
template<typename Line>
class DraftStore {
public:
    // `kind` tells the console lines apart: "" for the waiter drafts, " feria" for the fair's.
    DraftStore(PreferenceStore &store, QString keyPrefix, QString kind);

    // No entry or an empty one gives an empty draft. A corrupt entry is removed and gives an
    // empty draft too; the caller never sees that failure.
    QFuture<Draft<Line>> load(const QString &id) const;
    // Writes the document, or clears the entry when `keep` is false. Failures reach the caller.
    QFuture<void> save(const QString &id, const QList<Line> &cart,
                       const std::optional<QString> &deliveryInfo, const QList<Person> &people,
                       bool keep) const;
    QFuture<void> clear(const QString &id) const;
    QFuture<bool> contains(const QString &id) const;
    QString key(const QString &id) const { return _keyPrefix + id; }

private:
    Draft<Line> loadNow(const QString &id) const;
    void clearNow(const QString &id) const;

    PreferenceStore &_store;
    QString _keyPrefix;
    QString _kind;
};

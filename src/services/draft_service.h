#pragma once

#include "models/cart_item.h"
#include "services/draft_store.h"

// The waiter's cart drafts, one per table under "draft_" + the table code, so a half-built
// order survives leaving the catalogue, a crash or a restart.
class DraftService {
public:
    explicit DraftService(PreferenceStore &store = PreferenceStore::instance());

    QFuture<Draft<CartItem>> loadDraft(const QString &mesapvn) const;
    // An empty cart without delivery data clears the draft instead: a draft holding only diners
    // is not kept.
    QFuture<void> saveDraft(const QString &mesapvn, const QList<CartItem> &cart,
                            const std::optional<QString> &deliveryInfo,
                            const QList<Person> &people = {}) const;
    QFuture<void> clearDraft(const QString &mesapvn) const;
    // True when the entry exists, whatever it holds.
    QFuture<bool> hasDraft(const QString &mesapvn) const;

private:
    static QString _getKey(const QString &id);

    DraftStore<CartItem> _drafts;
};

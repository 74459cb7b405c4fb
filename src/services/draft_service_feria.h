#pragma once

#include "models/cart_item_feria.h"
#include "services/draft_store.h"

// The fair carts' drafts under "draft_feria_" + an id of the caller's choice: "kiosko_draft_" +
// the operator's staff code for the kiosk, the table code for the fair products screen.
class DraftServiceFeria {
public:
    explicit DraftServiceFeria(PreferenceStore &store = PreferenceStore::instance());

    // As saved here, its delivery data is null and its diners are empty.
    QFuture<Draft<CartItemFeria>> loadDraft(const QString &id) const;
    // An empty cart clears the draft instead.
    QFuture<void> saveDraft(const QString &id, const QList<CartItemFeria> &cart) const;
    QFuture<void> clearDraft(const QString &id) const;

private:
    static QString _getKey(const QString &id);

    DraftStore<CartItemFeria> _drafts;
};

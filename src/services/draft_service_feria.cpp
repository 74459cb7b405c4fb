/*
 * Fair drafts under the "draft_feria_" prefix and the " feria" console label, on the same serial
 * queue as the waiter drafts.
 */
#include "services/draft_service_feria.h"

DraftServiceFeria::DraftServiceFeria(PreferenceStore &store)
    : _drafts(store, _getKey({}), QStringLiteral(" feria")) {}

QString DraftServiceFeria::_getKey(const QString &id) {
    return QStringLiteral("draft_feria_") + id;
}

QFuture<Draft<CartItemFeria>> DraftServiceFeria::loadDraft(const QString &id) const {
    return _drafts.load(id);
}

QFuture<void> DraftServiceFeria::saveDraft(const QString &id,
                                           const QList<CartItemFeria> &cart) const {
    // Delivery data and diners are never stored here; zero lines means keep false, which removes
    // the entry.
    return _drafts.save(id, cart, std::nullopt, {}, !cart.isEmpty());
}

QFuture<void> DraftServiceFeria::clearDraft(const QString &id) const {
    return _drafts.clear(id);
}

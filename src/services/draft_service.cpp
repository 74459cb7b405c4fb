/*
 * Waiter drafts keyed by table code, with storage, JSON and ordering left to a DraftStore built
 * with the "draft_" prefix and an empty console label.
 */
#include "services/draft_service.h"

DraftService::DraftService(PreferenceStore &store)
    : _drafts(store, _getKey({}), QString()) {}

QString DraftService::_getKey(const QString &id) {
    return QStringLiteral("draft_") + id;
}

QFuture<Draft<CartItem>> DraftService::loadDraft(const QString &mesapvn) const {
    return _drafts.load(mesapvn);
}

QFuture<void> DraftService::saveDraft(const QString &mesapvn, const QList<CartItem> &cart,
                                      const std::optional<QString> &deliveryInfo,
                                      const QList<Person> &people) const {
    // Zero lines with no delivery text or an empty one, e.g. a cart holding only diners, gives
    // keep false.
    const bool keep = !cart.isEmpty() || (deliveryInfo && !deliveryInfo->isEmpty());
    return _drafts.save(mesapvn, cart, deliveryInfo, people, keep);
}

QFuture<void> DraftService::clearDraft(const QString &mesapvn) const {
    return _drafts.clear(mesapvn);
}

QFuture<bool> DraftService::hasDraft(const QString &mesapvn) const {
    return _drafts.contains(mesapvn);
}

// Cart drafts as the preference store holds them: any text under a waiter's and a fair draft
// key. A load never fails (a corrupt draft is dropped), and what a load gives, saved again,
// loads back the same.
#include "fuzz_support.h"
#include "services/draft_service.h"
#include "services/draft_service_feria.h"

namespace {

PreferenceStore &store() {
    static PreferenceStore preferences(fuzzsupport::scratchDirectory());
    return preferences;
}

// The stored form of a draft's parts.
template<typename Line>
QByteArray savedForm(const QList<Line> &cart, const std::optional<QString> &deliveryInfo = {},
                     const QList<Person> &people = {}) {
    QByteArray text;
    for (const Line &line : cart)
        text += line.toJson().toJson() + '\n';
    for (const Person &person : people)
        text += person.toJson().toJson() + '\n';
    return text + deliveryInfo.value_or(QStringLiteral("<null>")).toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzsupport::quietDiagnostics();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = QString::fromUtf8(fuzzsupport::bytes(data, size));

    const QString table = QStringLiteral("M1");
    const DraftService waiter(store());
    store().setString(QStringLiteral("draft_M1"), text);
    const Draft<CartItem> loaded = waiter.loadDraft(table).result();
    waiter.saveDraft(table, loaded.cart, loaded.deliveryInfo, loaded.people).waitForFinished();
    const Draft<CartItem> reloaded = waiter.loadDraft(table).result();
    // A draft of only diners is not kept.
    const bool kept = !loaded.cart.isEmpty() || !loaded.deliveryInfo.value_or(QString()).isEmpty();
    if (savedForm(reloaded.cart, reloaded.deliveryInfo, reloaded.people) !=
        (kept ? savedForm(loaded.cart, loaded.deliveryInfo, loaded.people)
              : savedForm(QList<CartItem>())))
        fuzzsupport::fail("a loaded waiter draft does not load back the same once saved");

    const QString kiosk = QStringLiteral("kiosko_draft_07");
    const DraftServiceFeria fair(store());
    store().setString(QStringLiteral("draft_feria_kiosko_draft_07"), text);
    const Draft<CartItemFeria> loadedFair = fair.loadDraft(kiosk).result();
    fair.saveDraft(kiosk, loadedFair.cart).waitForFinished();
    if (savedForm(fair.loadDraft(kiosk).result().cart) != savedForm(loadedFair.cart))
        fuzzsupport::fail("a loaded fair draft does not load back the same once saved");
    return 0;
}

/*
 * Simulates the fair kiosk operator, one step per `_act` call. Wall-clock stamps decide each step:
 * a delivery from the notification center (sometimes followed by a table QR release) or a counter
 * sale when the floor shows a free fair table. Each flow follows the same pattern: it installs a
 * temporary `_dialogHandler` for the one dialog it expects, triggers a screen call, and waits on
 * the screen stack or on notices posted after a `_noticeMark`. It then clears the handler and
 * writes one JSON event. `_act` dereferences `_kiosk` and `_floor` without checks, relying on
 * `_ensureHome` having set them. Screens are held through `QPointer` and rechecked after each
 * await.
 */
#include "kiosk_device.h"

#include "app/table_choice.h"
#include "screens/client_editor/client_editor.h"
#include "screens/feria_catalogue_probe.h"
#include "screens/feria_tools/feria_tools_dialogs.h"
#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"
#include "screens/mesas_screen_probe.h"
#include "screens/pre_order_feria_screen_probe.h"
#include "trial_catalogue.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Checkout tries per cart in `_sell`; once all fail the cart is logged as abandoned and emptied.
constexpr int maxAttempts = 5;

// The table of the review from its title ("Confirmar Pedido - Mesa F03").
QString tableOf(const PreOrderFeriaScreen &review) {
    // `section` with -1 keeps the text after the last "Mesa ", so the example title yields "F03"
    // once trimmed.
    return review.title().section(u"Mesa "_s, -1).trimmed();
}
} // namespace

QCoro::Task<bool> KioskDevice::_ensureHome(int action) {
    // The home is rebuilt only when the cached kiosk is gone or another screen covers it; the wait
    // polls the stack for up to 5 s for a `KioskoFeriaScreen`.
    if (!_kiosk || _top() != _kiosk.data()) {
        _backHome();
        auto home =
            _waitFor([this] { return qobject_cast<KioskoFeriaScreen *>(_top()); }, 5s, action);
        if (!co_await home)
            co_return false;
        _kiosk = qobject_cast<KioskoFeriaScreen *>(_top());
    }
    // The floor is made once per device and parented to it, so it is destroyed with the device.
    if (!_floor) {
        // The kiosk's floor, polled like every device's: the program's table floor for the
        // kiosk's user, kept off the screen stack.
        _floor = new MesasScreen(_shell, _kiosk->currentUser());
        _floor->setParent(this);
        MesasScreenProbe::stopPolling(*_floor);
    }
    // Up to three load rounds. Each round waits up to 30 s for the catalogue and accepts any state
    // but `Failed`; on `Failed` it pauses 2 s, reconnects and gives the new load 100 ms before
    // waiting again. Three failed rounds report false.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto loaded =
            _waitFor([kiosk = _kiosk] { return !kiosk || FeriaCatalogueProbe::loaded(*kiosk); },
                     30s, action);
        if (!co_await loaded || !_kiosk)
            co_return false;
        if (_kiosk->loadState() != LoadState::Failed)
            co_return true;
        // `_aborted` is checked after the pause so a stop during it ends the loop before
        // reconnecting.
        auto pause = _sleep(2s);
        co_await pause;
        if (!_kiosk || _aborted(action))
            co_return false;
        _kiosk->reconnect(); // "Reintentar"
        auto started = _sleep(100ms);
        co_await started;
    }
    co_return false;
}

// Deliveries come first and take the whole call: when 20 s have passed since the last one, this
// call delivers, maybe releases, and sells nothing.
QCoro::Task<> KioskDevice::_act(int action) {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // `_lastDelivery` starts at 0, so the device's first `_act` always delivers.
    if (now - _lastDelivery >= 20'000) {
        _lastDelivery = now;
        auto delivering = _deliver(action);
        co_await delivering;
        // A roll of 30 or less on 1..100 adds a QR release after the delivery.
        if (_between(1, 100) <= 30 && !_aborted(action)) {
            auto releasing = _release(action);
            co_await releasing;
        }
        co_return;
    }
    // One customer at the counter about every 15 seconds, while a fair table is free.
    if (now - _lastSale < 15'000)
        co_return;
    // Same free-table test as `_release`. `_lastSale` is only stamped when a sale starts, so with
    // no free table the next call checks again rather than waiting 15 s.
    bool freeTable = false;
    for (const MesaPv &mesa : MesasScreenProbe::state(*_floor).allMesas)
        freeTable = freeTable || (mesa.isFeria && !mesa.isOcupada && mesa.alerta != 4);
    if (!freeTable)
        co_return;
    // Stamped before the sale so the 15 s gap counts from the start of this attempt, however long
    // it takes.
    _lastSale = now;
    auto selling = _sell(action);
    co_await selling;
}

// Removes the first line until the cart is empty; `_kiosk` is rechecked each turn so a closed
// kiosk ends the loop.
void KioskDevice::_emptyCart() {
    while (_kiosk && !_kiosk->cart().isEmpty())
        _kiosk->removeLine(_kiosk->cart().first().id);
}

QCoro::Task<> KioskDevice::_sell(int action) {
    // A local `QPointer` snapshot, so later checks detect this kiosk closing even while `_kiosk`
    // stays as it was.
    QPointer kiosk = _kiosk;
    if (!kiosk->cart().isEmpty()) {
        // An unsent cart left by an earlier run or sale: the operator starts afresh.
        _event(u"cart_cleared"_s);
        _emptyCart();
    }
    // Articles are drawn at random and may repeat; if none reaches the cart the sale ends with no
    // event.
    const int products = _between(1, 4);
    for (int i = 0; i < products; ++i)
        kiosk->pressProduct(QString::fromLatin1(_pick(trialArticles()).codart));
    if (kiosk->cart().isEmpty())
        co_return;
    // `_sales` is incremented before use, so a device named "k1" tags its third sale "k1-3" and
    // writes "[k1-3]" into the notes.
    const QString cart = u"%1-%2"_s.arg(_options.name).arg(++_sales);
    const QString tag = u"[%1]"_s.arg(cart);
    // Only `NotesDialog` is answered, with the tag; every other dialog gets false from this
    // handler.
    _dialogHandler = [tag](DialogRequest *request) {
        if (_componentOf(request) != u"NotesDialog")
            return false;
        _answer(request, tag);
        return true;
    };
    const int first = kiosk->cart().first().id;
    kiosk->editNotes(first);
    // Waits up to 10 s for the tag to show in the first line's notes; the outcome is not checked
    // and the sale continues either way.
    auto noted =
        _waitFor([kiosk, tag] { return !kiosk || kiosk->cart().first().item.notes.contains(tag); },
                 10s, action);
    co_await noted;
    _dialogHandler = {};
    if (!kiosk || _aborted(action))
        co_return;

    // The lines are captured once, before any attempt, so every attempt's event lists the same
    // lines; "kept" later compares the cart's size against this count.
    QJsonArray lines;
    for (const CartItemFeria &item : kiosk->cartItems())
        lines.append(lineEvent(item.articulo.codart, item.quantity, item.personId, item.notes));
    const QString name = u"Cliente %1"_s.arg(cart);
    // The phone number is "0414" followed by a number drawn from 1000000..9999999, always seven
    // digits.
    const QString phone = u"0414%1"_s.arg(_between(1000000, 9999999));
    QJsonObject customer;
    customer.insert(u"name"_s, name);
    customer.insert(u"phone"_s, phone);

    // Attempt 1 runs at once; attempts 2 to 5 first wait a random 2–5 s and give up if the kiosk
    // closed or the action was aborted.
    for (int attempt = 1; attempt <= maxAttempts; ++attempt) {
        if (attempt > 1) {
            auto pause = _sleep(Milliseconds(_between(2000, 5000)));
            co_await pause;
            if (!kiosk || _aborted(action))
                co_return;
        }
        auto claiming = _checkout(action);
        QPointer<PreOrderFeriaScreen> review = co_await claiming;
        // `_checkout` has already logged the failed claim; this attempt writes no order event.
        if (!review)
            continue; // no table: the cart stays, the operator tries again
        // Fills the client editor with this sale's name and phone; if `confirm` fails the request
        // is dismissed instead of answered.
        _dialogHandler = [name, phone](DialogRequest *request) {
            if (_componentOf(request) != u"ClientEditorBottomSheet")
                return false;
            ClientEditor *editor = request->contentAs<ClientEditorRequest>().editor;
            editor->setNombre(name);
            editor->setPhoneText(phone);
            if (editor->confirm())
                _answer(request, QVariant::fromValue(editor->form()));
            else
                _dismiss(request);
            return true;
        };
        auto editing = PreOrderFeriaScreenProbe::editClient(*review);
        co_await editing;
        _dialogHandler = {};
        if (!review || _aborted(action))
            co_return;

        // Read before confirming, because a successful send closes the review.
        const QString mesa = tableOf(*review);
        // Only notices posted after this mark are attributed to this confirmation.
        const qsizetype mark = _noticeMark();
        QElapsedTimer time;
        time.start();
        auto confirming = PreOrderFeriaScreenProbe::confirmOrder(*review);
        co_await confirming;
        if (_aborted(action))
            co_return;
        const auto success = _noticeSince(mark, u"success"_s, u"enviada con éxito"_s);
        QJsonObject event;
        event.insert(u"kind"_s, u"kiosk"_s);
        event.insert(u"cart"_s, cart);
        event.insert(u"attempt"_s, attempt);
        event.insert(u"mesa"_s, mesa);
        event.insert(u"lines"_s, lines);
        event.insert(u"customer"_s, customer);
        event.insert(u"ok"_s, success.has_value());
        event.insert(u"ms"_s, time.elapsed());
        if (success) {
            // Takes the word right after the first "Comanda " in the notice, e.g. "... Comanda 57
            // enviada ..." gives "57".
            event.insert(u"seguimiento"_s,
                         success->text.section(u"Comanda "_s, 1).section(u' ', 0, 0));
            _event(u"order"_s, event);
            // The review closes with the sale; the kiosk empties the cart for the next one.
            auto home = _waitFor([this] { return _top() == _kiosk.data(); }, 10s, action);
            co_await home;
            co_return;
        }
        event.insert(u"error"_s, _errorSince(mark));
        // Read from the screens: the review still shows the sale and the kiosk keeps the cart.
        event.insert(u"kept"_s, review && review->totalItems() > 0 && kiosk &&
                                    kiosk->cartItems().size() == lines.size());
        _event(u"order"_s, event);
        // Back to the kiosk, which frees the table; the next attempt claims one anew.
        if (review)
            review->back();
        auto back = _waitFor([this] { return _top() == _kiosk.data(); }, 10s, action);
        co_await back;
        if (!kiosk || _aborted(action))
            co_return;
    }
    // Reached only when all five attempts failed or found no table, since a success returns inside
    // the loop.
    QJsonObject event;
    event.insert(u"cart"_s, cart);
    _event(u"abandon"_s, event);
    _emptyCart();
}

QCoro::Task<PreOrderFeriaScreen *> KioskDevice::_checkout(int action) {
    // Notices after this mark explain a failed claim.
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    // Not awaited: the claim shows up either as a review on top or as the kiosk no longer
    // assigning a table.
    _kiosk->checkout(); // completes when the review closes
    // Ends on whichever comes first, a review on top or assignment over without one, or after 60
    // s.
    auto claimed = _waitFor(
        [this] {
            return qobject_cast<PreOrderFeriaScreen *>(_top()) ||
                   (_kiosk && !_kiosk->assigningTable());
        },
        60s, action);
    co_await claimed;
    // Read from the stack whatever the wait returned, so a timeout yields null and a claim event
    // with an error.
    auto *review = qobject_cast<PreOrderFeriaScreen *>(_top());
    // An aborted action returns no review and writes no claim event.
    if (_aborted(action))
        co_return nullptr;
    QJsonObject event;
    event.insert(u"ok"_s, review != nullptr);
    event.insert(u"ms"_s, time.elapsed());
    if (review) {
        event.insert(u"mesa"_s, tableOf(*review));
    } else {
        event.insert(u"error"_s, _errorSince(mark));
    }
    _event(u"claim"_s, event);
    co_return review;
}

QCoro::Task<> KioskDevice::_deliver(int action) {
    // These live in `shared_ptr`s so the handler copy stored in `_dialogHandler` and this
    // coroutine see the same values after the handler has run.
    auto chosen = std::make_shared<FeriaTableAction>();
    auto center = std::make_shared<QPointer<DialogRequest>>();
    auto empty = std::make_shared<bool>(false);
    _dialogHandler = [this, chosen, center, empty](DialogRequest *request) {
        if (_componentOf(request) != u"NotificationCenterDialog")
            return false;
        *center = request;
        const FeriaTableModel *rows = request->contentAs<NotificationCenterRequest>().rows;
        // No waiting customers: the center is dismissed and `empty` ends the wait below with no
        // event written.
        if (!rows || rows->count() == 0) {
            *empty = true;
            _dismiss(request);
            return true;
        }
        // A random waiting customer is answered as an `Entregar` action carrying its table, name
        // and phone.
        const ClienteFeria cliente = _pick(rows->rows());
        chosen->action = FeriaTableModel::Entregar;
        chosen->mesapvn = cliente.mesapvn;
        chosen->nombre = cliente.nombre;
        chosen->telefono = cliente.telefono;
        _answer(request, QVariant::fromValue(*chosen));
        return true; // "Marcar Entregado" is then confirmed by the default answer
    };
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    _kiosk->showFeriaNotificationCenter();
    // Ends when the center was empty, a success notice matching "entregado" appears, or any
    // failure is noticed, with 60 s at most.
    auto done = _waitFor(
        [this, mark, empty] {
            return *empty || _noticeSince(mark, u"success"_s, u"entregado"_s) ||
                   !_failureSince(mark).isEmpty();
        },
        60s, action);
    co_await done;
    _dialogHandler = {};
    // The last center request the handler saw is dismissed, so a center left open after a failure
    // or timeout does not remain.
    if (*center)
        _dismiss(*center);
    // An empty `mesapvn` means the handler never chose a customer, for example the center never
    // opened; nothing is logged.
    if (_aborted(action) || *empty || chosen->mesapvn.isEmpty())
        co_return;
    const bool ok = _noticeSince(mark, u"success"_s, u"entregado"_s).has_value();
    QJsonObject customer;
    customer.insert(u"name"_s, chosen->nombre);
    customer.insert(u"phone"_s, chosen->telefono);
    QJsonObject event;
    event.insert(u"mesa"_s, chosen->mesapvn);
    event.insert(u"customer"_s, customer);
    event.insert(u"ok"_s, ok);
    event.insert(u"ms"_s, time.elapsed());
    if (!ok)
        event.insert(u"error"_s, _errorSince(mark));
    _event(u"deliver"_s, event);
}

QCoro::Task<> KioskDevice::_release(int action) {
    // A fair table nobody is selling on, as the kiosk's floor last saw it.
    QStringList free;
    for (const MesaPv &mesa : MesasScreenProbe::state(*_floor).allMesas)
        if (mesa.isFeria && !mesa.isOcupada && mesa.alerta != 4)
            free << mesa.mesapvn;
    if (free.isEmpty())
        co_return;
    // The code comes from the floor's last state, which may lag behind the dialog. If the dialog
    // doesn't offer it, the handler dismisses the dialog and the release ends unlogged.
    const QString code = _pick(free);
    auto dismissed = std::make_shared<bool>(false);
    _dialogHandler = [code, dismissed](DialogRequest *request) {
        if (_componentOf(request) != u"SelectTableDialog")
            return false;
        bool offered = false;
        for (const TableOption &table : request->contentAs<SelectTableRequest>().tables)
            offered = offered || table.code == code;
        if (offered) {
            _answer(request, code);
        } else {
            *dismissed = true;
            _dismiss(request);
        }
        return true;
    };
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    _kiosk->startLiberarQrFlow(); // the view's call: nothing to await, the notice tells
    // Ends on dismissal, a success matching "QR liberado", any warning notice, or any failure
    // since the mark, with 60 s at most.
    auto done = _waitFor(
        [this, mark, dismissed] {
            return *dismissed || _noticeSince(mark, u"success"_s, u"QR liberado"_s) ||
                   _noticeSince(mark, u"warning"_s) || !_failureSince(mark).isEmpty();
        },
        60s, action);
    co_await done;
    _dialogHandler = {};
    if (_aborted(action) || *dismissed)
        co_return;
    // A warning ends the wait but counts as not ok, so its error is recorded.
    const bool ok = _noticeSince(mark, u"success"_s, u"QR liberado"_s).has_value();
    QJsonObject event;
    event.insert(u"mesa"_s, code);
    event.insert(u"ok"_s, ok);
    event.insert(u"ms"_s, time.elapsed());
    if (!ok)
        event.insert(u"error"_s, _errorSince(mark));
    _event(u"release"_s, event);
}

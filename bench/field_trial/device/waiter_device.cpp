/*
 * Simulates a waiter working the table floor. Each `_act` does one action. Within 15 s of each
 * multiple of `sharedPeriod` on the wall clock it orders on the shared table, so every waiter
 * sends at the same moment; otherwise a roll picks a new order, added items, a table move, a
 * pre-bill or a split. Each action follows the same steps: open the table through the floor's own
 * navigation, watch the screen stack instead of awaiting flows that finish only when screens
 * close, answer expected dialogs through a temporary `_dialogHandler`, judge success from notices
 * after a `_noticeMark`, log one event, and back out with `_leave`. Each diner's cart is tagged
 * "[name-N]" in its notes; tags found in a restored draft are reused.
 */
#include "waiter_device.h"

#include "app/dialog_requests.h"
#include "screens/mesas_screen_probe.h"
#include "screens/order_screen_probe.h"
#include "screens/pre_order_screen_probe.h"
#include "screens/products_screen/products_dialogs.h"
#include "screens/products_screen_probe.h"
#include "screens/split_screen/split_dialogs.h"
#include "trial_catalogue.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Send attempts per diner account before that cart is logged as abandoned.
constexpr int maxAttempts = 5;

// The tables a waiter may pick at random: `statusm` of 1, `reserva` not 2, and none of the
// `isFeria`, `isFantasma`, `isDelivery`, `isMesaAbierta` or `isCortesia` flags.
bool ordinary(const MesaPv &mesa) {
    return mesa.statusm == 1 && !mesa.isFeria && !mesa.isFantasma && !mesa.isDelivery &&
           !mesa.isMesaAbierta && !mesa.isCortesia && mesa.reserva != 2;
}

// Exact match on the decoded name; an unknown name gives an empty code, which the split event then
// records as is.
QString codartOf(const QString &desart) {
    for (const TrialArticle &article : trialArticles())
        if (QString::fromUtf8(article.desart) == desart)
            return QString::fromLatin1(article.codart);
    return {};
}

// The review's lines of one diner as the order event lists them.
QJsonArray linesOf(const PreOrderScreen &review, const QString &personId, QList<int> *ids) {
    QJsonArray lines;
    for (const ReviewLine &line : PreOrderScreenProbe::lines(review))
        if (line.item.personId == personId) {
            lines.append(lineEvent(line.item.articulo.codart, line.item.quantity, personId,
                                   line.item.notes));
            if (ids)
                ids->append(line.id);
        }
    return lines;
}

// True only if every recorded id is still on the review; an empty id list gives false.
bool hasLines(const PreOrderScreen &review, const QList<int> &ids) {
    QSet<int> left;
    for (const ReviewLine &line : PreOrderScreenProbe::lines(review))
        left.insert(line.id);
    for (int id : ids)
        if (!left.contains(id))
            return false;
    return !ids.isEmpty();
}
} // namespace

// The shared table is always left out, so only the timed shared action uses it; with no floor the
// list is empty.
QList<MesaPv> WaiterDevice::_tables(const std::function<bool(const MesaPv &)> &wanted) const {
    QList<MesaPv> found;
    if (!_floor)
        return found;
    for (const MesaPv &mesa : MesasScreenProbe::state(*_floor).allMesas)
        if (ordinary(mesa) && mesa.mesapvn != _options.sharedTable && wanted(mesa))
            found.append(mesa);
    return found;
}

QCoro::Task<bool> WaiterDevice::_ensureHome(int action) {
    // Any other screen is popped first; the wait then allows up to 5 s for a floor, and home is
    // true only if that floor ends up on top.
    if (_top() && _top() != _floor.data())
        _backHome();
    auto home =
        _waitFor([this] { return _floor || qobject_cast<MesasScreen *>(_top()); }, 5s, action);
    co_await home;
    if (!_floor)
        _floor = qobject_cast<MesasScreen *>(_top());
    if (_floor)
        MesasScreenProbe::stopPolling(*_floor); // the device polls it, and times each poll
    co_return _floor &&_top() == _floor.data();
}

QCoro::Task<> WaiterDevice::_act(int action) {
    // The shared table first: its moment is fixed on the wall clock.
    if (_options.sharedPeriod > 0) {
        const qint64 period = qint64(_options.sharedPeriod) * 1000;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // The next multiple of the period: with a 60 s period and now at 170000 ms, `next` is
        // 180000, 10000 ms away, so the shared order is timed for 180000. At 160000 it is 20000 ms
        // away and the roll decides instead.
        const qint64 next = (now / period + 1) * period;
        if (next - now <= 15'000) {
            std::optional<MesaPv> table;
            for (const MesaPv &mesa : MesasScreenProbe::state(*_floor).allMesas)
                if (mesa.mesapvn == _options.sharedTable)
                    table = mesa;
            // If the shared table isn't on the floor, the call falls through to the ordinary roll.
            if (table) {
                auto sending = _order(action, u"shared"_s, *table, _between(1, 3), 1, next);
                co_await sending;
                co_return;
            }
        }
    }
    // Roll 1–35 places a new order on a free table, or falls to adding when none is free; 36–60
    // adds items, 61–72 moves a table, 73–86 asks for a pre-bill, 87–100 splits.
    const int roll = _between(1, 100);
    if (roll <= 35) {
        const QList<MesaPv> free = _tables([](const MesaPv &mesa) { return !mesa.isOcupada; });
        if (!free.isEmpty()) {
            // A new order: 2–6 lines shared among 1–3 diners, sent at once.
            auto sending = _order(action, u"new"_s, _pick(free), _between(2, 6), _between(1, 3), 0);
            co_await sending;
            co_return;
        }
    }
    const QList<MesaPv> occupied = _tables([](const MesaPv &mesa) { return mesa.isOcupada; });
    if (occupied.isEmpty())
        co_return;
    if (roll <= 60) {
        auto sending = _order(action, u"add"_s, _pick(occupied), _between(1, 4), 1, 0);
        co_await sending;
    } else if (roll <= 72) {
        auto moving = _move(action);
        co_await moving;
    } else if (roll <= 86) {
        auto preBill = _preBill(action, _pick(occupied));
        co_await preBill;
    } else {
        auto splitting = _split(action, _pick(occupied));
        co_await splitting;
    }
}

QCoro::Task<Screen *> WaiterDevice::_openTable(MesaPv mesa, int action) {
    // The floor is captured by raw pointer only to tell it apart from whatever screen navigation
    // pushes.
    Screen *floor = _floor;
    // The floor's own flow: an alert is cleared first, then the table's screen is pushed; it
    // completes only when that screen closes, so the device watches the stack instead.
    MesasScreenProbe::navigateToMesa(*_floor, mesa);
    // Whatever screen rises within 20 s is returned: the order screen for an occupied table, the
    // catalogue for a free one, or another screen that callers reject by casting.
    auto opened = _waitFor([this, floor] { return _top() && _top() != floor; }, 20s, action);
    if (!co_await opened)
        co_return nullptr;
    co_return _top();
}

// Null when the table opened something else, the order closed, the 30 s wait ran out, or loading
// ended `Failed`.
QCoro::Task<OrderScreen *> WaiterDevice::_openOrder(int action, MesaPv mesa) {
    auto opening = _openTable(mesa, action);
    QPointer<OrderScreen> order = qobject_cast<OrderScreen *>(co_await opening);
    if (!order)
        co_return nullptr;
    auto loaded =
        _waitFor([order] { return !order || OrderScreenProbe::loaded(*order); }, 30s, action);
    if (!co_await loaded || !order || order->loadState() == LoadState::Failed)
        co_return nullptr;
    co_return order.data();
}

// Up to three rounds: wait up to 30 s, accept any state but `Failed`, otherwise pause 2 s,
// reconnect and allow 100 ms.
QCoro::Task<bool> WaiterDevice::_catalogueReady(QPointer<ProductsScreen> catalogue, int action) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto loaded =
            _waitFor([catalogue] { return !catalogue || ProductsScreenProbe::loaded(*catalogue); },
                     30s, action);
        if (!co_await loaded || !catalogue)
            co_return false;
        if (catalogue->loadState() != LoadState::Failed)
            co_return true;
        // "Reintentar" on the failure panel.
        auto pause = _sleep(2s);
        co_await pause;
        if (!catalogue || _aborted(action))
            co_return false;
        catalogue->reconnect();
        auto started = _sleep(100ms);
        co_await started;
    }
    co_return false;
}

QCoro::Task<QHash<QString, QString>> WaiterDevice::_fillCart(QPointer<ProductsScreen> catalogue,
                                                             int lines, int diners, int action) {
    QHash<QString, QString> tags;
    // Matches a leading tag of this device, e.g. notes "[w1-4] sin hielo" on device "w1" capture
    // "w1-4".
    const QRegularExpression tagged(u"^\\[(%1-\\d+)\\]"_s.arg(_options.name));
    if (!catalogue->cart().isEmpty()) {
        // A cart this device left on the table before comes back from its draft.
        QJsonArray restored;
        for (const CartLine &line : catalogue->cart()) {
            // A diner's lines left unsent keep their cart: this send is that cart's next one.
            const QRegularExpressionMatch match = tagged.match(line.item.notes);
            // The first tagged line seen for a diner sets that diner's cart id; later ones are
            // ignored.
            if (match.hasMatch() && !tags.contains(line.item.personId))
                tags.insert(line.item.personId, match.captured(1));
            restored.append(lineEvent(line.item.articulo.codart, line.item.quantity,
                                      line.item.personId, line.item.notes));
        }
        QJsonObject event;
        event.insert(u"lines"_s, restored);
        _event(u"draft_restored"_s, event);
    }
    // Separate accounts are asked for only with more than one diner and when the catalogue allows
    // them; the dialog receives one name fewer than there are diners, e.g. 3 diners give "Comensal
    // 1 w1" and "Comensal 2 w1".
    if (diners > 1 && catalogue->canSeparateAccounts()) {
        QStringList names;
        for (int i = 1; i < diners; ++i)
            names << u"Comensal %1 %2"_s.arg(i).arg(_options.name);
        _dialogHandler = [names](DialogRequest *request) {
            if (_componentOf(request) != u"SeparateAccountsDialog")
                return false;
            _answer(request, QVariant::fromValue(names));
            return true;
        };
        auto separate = ProductsScreenProbe::separateAccounts(*catalogue);
        co_await separate;
        _dialogHandler = {};
        if (!catalogue || _aborted(action))
            co_return tags;
    }
    // The people are read once, after any separation, so new accounts are included.
    const QList<Person> people = catalogue->people();
    for (int i = 0; i < lines && catalogue && !_aborted(action); ++i) {
        // The first lines go to each person in turn; once every person has one, further lines go
        // to random people.
        const Person &person = i < people.size() ? people.at(i) : _pick(people);
        QString note;
        // Only a diner's first line without a known tag carries the note; later lines for that
        // diner get an empty note.
        if (!tags.contains(person.id)) {
            tags.insert(person.id, _nextCart());
            note = u"[%1]"_s.arg(tags.value(person.id));
        }
        const TrialArticle &article = _pick(trialArticles());
        const int quantity = _between(1, 3);
        const QString personId = person.id;
        _dialogHandler = [quantity, note, personId](DialogRequest *request) {
            const QString component = _componentOf(request);
            if (component == u"AddProductDialog") {
                _answer(request, QVariant::fromValue(AddProductAnswer{quantity, note}));
                return true;
            }
            if (component == u"ChoiceDialog" &&
                request->contentAs<ChoiceRequest>().title == u"Asignar a:") {
                _answer(request, personId);
                return true;
            }
            return false;
        };
        // The cart size before opening the product; growth means the line was added, and a 15 s
        // timeout just moves on to the next line.
        const qsizetype before = catalogue->cart().size();
        catalogue->openProduct(QString::fromLatin1(article.codart));
        auto added = _waitFor(
            [catalogue, before] { return !catalogue || catalogue->cart().size() > before; }, 15s,
            action);
        co_await added;
        _dialogHandler = {};
    }
    co_return tags;
}

QCoro::Task<> WaiterDevice::_order(int action, QString kind, MesaPv mesa, int lines, int diners,
                                   qint64 sendAt) {
    QPointer<ProductsScreen> catalogue;
    // An occupied table goes through its order screen to reach the catalogue, and the send is
    // logged as "add" rather than "new".
    if (mesa.isOcupada) {
        auto opening = _openOrder(action, mesa);
        QPointer<OrderScreen> order = co_await opening;
        if (!order)
            co_return;
        OrderScreenProbe::openCatalogue(*order); // completes when the catalogue closes
        auto opened =
            _waitFor([this] { return qobject_cast<ProductsScreen *>(_top()); }, 15s, action);
        if (!co_await opened)
            co_return;
        catalogue = qobject_cast<ProductsScreen *>(_top());
        if (kind == u"new")
            kind = u"add"_s;
    } else {
        auto opening = _openTable(mesa, action);
        // A free table's navigation opens the catalogue directly.
        catalogue = qobject_cast<ProductsScreen *>(co_await opening);
        if (!catalogue)
            co_return; // the table had changed: another screen opened, the action ends
    }
    auto ready = _catalogueReady(catalogue, action);
    if (!co_await ready)
        co_return;
    auto filling = _fillCart(catalogue, lines, diners, action);
    const QHash<QString, QString> tags = co_await filling;
    // With nothing in the cart, nothing is sent and the screens are left as they are.
    if (!catalogue || _aborted(action) || catalogue->cart().isEmpty())
        co_return;

    ProductsScreenProbe::goToReview(*catalogue); // completes when the review closes
    auto opened = _waitFor([this] { return qobject_cast<PreOrderScreen *>(_top()); }, 15s, action);
    if (!co_await opened)
        co_return;
    auto sending = _sendReview(qobject_cast<PreOrderScreen *>(_top()), kind, mesa.mesapvn, tags,
                               sendAt, action);
    co_await sending;
}

QCoro::Task<> WaiterDevice::_sendReview(QPointer<PreOrderScreen> review, QString kind, QString mesa,
                                        QHash<QString, QString> tags, qint64 sendAt, int action) {
    // Each diner's lines are submitted separately, with their own retries and events.
    const QList<Person> people = PreOrderScreenProbe::people(*review);
    for (const Person &person : people) {
        if (!review || _aborted(action))
            co_return;
        QList<int> ids;
        // Diners with no lines on the review are skipped entirely.
        if (linesOf(*review, person.id, &ids).isEmpty())
            continue;
        // A diner with no tag is logged under "<name>-draft".
        const QString cart = tags.value(person.id, _options.name + u"-draft"_s);
        bool sent = false;
        for (int attempt = 1; attempt <= maxAttempts && !sent; ++attempt) {
            if (attempt > 1) {
                auto pause = _sleep(Milliseconds(_between(2000, 5000)));
                co_await pause;
            } else if (sendAt > 0) {
                // The shared table: every waiter taps at the same second. Short sleeps keep
                // the moment precise and let a stop end the wait.
                for (qint64 wait = sendAt - QDateTime::currentMSecsSinceEpoch(); wait > 0;
                     wait = sendAt - QDateTime::currentMSecsSinceEpoch()) {
                    auto moment = _sleep(Milliseconds(std::min<qint64>(wait, 250)));
                    co_await moment;
                    if (_aborted(action) || _stopping())
                        break;
                }
            }
            if (!review || _aborted(action))
                co_return;
            // Lines are read again each attempt, so the event shows what this submit sent.
            const QJsonArray lines = linesOf(*review, person.id, nullptr);
            const qsizetype mark = _noticeMark();
            QElapsedTimer time;
            time.start();
            auto submit = PreOrderScreenProbe::submit(*review, person.id);
            co_await submit;
            if (_aborted(action))
                co_return;
            // Success is a "success" notice matching "Seguimiento: "; the text after it is
            // recorded as the tracking value.
            const auto success = _noticeSince(mark, u"success"_s, u"Seguimiento: "_s);
            sent = success.has_value();
            QJsonObject event;
            event.insert(u"kind"_s, kind);
            event.insert(u"cart"_s, cart);
            event.insert(u"attempt"_s, attempt);
            event.insert(u"mesa"_s, mesa);
            event.insert(u"account"_s, person.id);
            event.insert(u"lines"_s, lines);
            event.insert(u"ok"_s, sent);
            event.insert(u"ms"_s, time.elapsed());
            if (sent) {
                event.insert(u"seguimiento"_s,
                             success->text.section(u"Seguimiento: "_s, 1).trimmed());
            } else {
                event.insert(u"error"_s, _errorSince(mark));
                // Read from the screen: the review still lists the diner's lines.
                event.insert(u"kept"_s, review && hasLines(*review, ids));
            }
            // How long after the shared target time this submit finished.
            if (sendAt > 0)
                event.insert(u"late_ms"_s, QDateTime::currentMSecsSinceEpoch() - sendAt);
            _event(u"order"_s, event);
        }
        // After five failures the diner's cart is logged as abandoned; the lines stay on the
        // review.
        if (!sent) {
            QJsonObject event;
            event.insert(u"cart"_s, cart);
            _event(u"abandon"_s, event);
        }
    }
    auto leaving = _leave(action);
    co_await leaving;
}

QCoro::Task<> WaiterDevice::_leave(int action) {
    // Each screen's back action hands what is unsent to the one below (the catalogue keeps it
    // as the table's draft).
    for (int step = 0; step < 6 && !_aborted(action); ++step) {
        Screen *top = _top();
        if (!top || top == _floor.data())
            co_return;
        auto free =
            _waitFor([top = QPointer(top)] { return !top || top->canGoBack(); }, 30s, action);
        co_await free;
        if (_top() == top)
            top->back();
        auto gone =
            _waitFor([this, top = QPointer(top)] { return !top || _top() != top; }, 5s, action);
        co_await gone;
    }
    // `_backHome` finishes the way back if six steps were not enough.
    if (!_aborted(action))
        _backHome();
}

QCoro::Task<> WaiterDevice::_move(int action) {
    // A table with separate accounts cannot move until they are merged back: the waiter picks
    // one without them.
    QSet<QString> split;
    for (const MesaPv &mesa : MesasScreenProbe::state(*_floor).allMesas)
        if (mesa.isFantasma)
            split.insert(mesa.origenMesapvn.isEmpty() ? mesa.mesapvn.section(u'-', 0, 0)
                                                      : mesa.origenMesapvn);
    const QList<MesaPv> occupied = _tables(
        [&split](const MesaPv &mesa) { return mesa.isOcupada && !split.contains(mesa.mesapvn); });
    if (occupied.isEmpty())
        co_return;
    const MesaPv from = _pick(occupied);
    auto opening = _openOrder(action, from);
    QPointer<OrderScreen> order = co_await opening;
    if (!order)
        co_return;
    auto chosen = std::make_shared<QString>();
    // Picks a random destination other than the shared table; with none offered the dialog is
    // dismissed and `chosen` stays empty, logged as an empty "to".
    _dialogHandler = [this, chosen](DialogRequest *request) {
        if (_componentOf(request) != u"ChoiceDialog" ||
            request->contentAs<ChoiceRequest>().title != u"Seleccionar Nueva Mesa")
            return false;
        QStringList codes;
        for (const ChoiceOption &option : request->contentAs<ChoiceRequest>().options)
            if (!option.value.isEmpty() && option.value != _options.sharedTable)
                codes << option.value;
        if (codes.isEmpty()) {
            _dismiss(request);
            return true;
        }
        *chosen = _pick(codes);
        _answer(request, *chosen);
        return true;
    };
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    auto moving = OrderScreenProbe::changeTable(*order);
    co_await moving;
    _dialogHandler = {};
    if (_aborted(action))
        co_return;
    // The move counts only with a success notice matching "Orden movida" after the mark.
    const bool ok = _noticeSince(mark, u"success"_s, u"Orden movida"_s).has_value();
    QJsonObject event;
    event.insert(u"from"_s, from.mesapvn);
    event.insert(u"to"_s, *chosen);
    event.insert(u"ok"_s, ok);
    event.insert(u"ms"_s, time.elapsed());
    if (!ok) {
        event.insert(u"error"_s, _errorSince(mark, true));
    }
    _event(u"move"_s, event);
    auto leaving = _leave(action);
    co_await leaving;
}

QCoro::Task<> WaiterDevice::_preBill(int action, MesaPv mesa) {
    auto opening = _openOrder(action, mesa);
    QPointer<OrderScreen> order = co_await opening;
    if (!order)
        co_return;
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    auto asking = OrderScreenProbe::requestPreBill(*order); // its question is confirmed
    co_await asking;
    if (_aborted(action))
        co_return;
    // A pre-bill reports through an "information" notice matching "Pre-cuenta generada", not a
    // success notice.
    const bool ok = _noticeSince(mark, u"information"_s, u"Pre-cuenta generada"_s).has_value();
    QJsonObject event;
    event.insert(u"mesa"_s, mesa.mesapvn);
    event.insert(u"ok"_s, ok);
    event.insert(u"ms"_s, time.elapsed());
    if (!ok) {
        event.insert(u"error"_s, _errorSince(mark));
    }
    _event(u"prebill"_s, event);
    auto leaving = _leave(action);
    co_await leaving;
}

QCoro::Task<> WaiterDevice::_split(int action, MesaPv mesa) {
    auto opening = _openOrder(action, mesa);
    QPointer<OrderScreen> order = co_await opening;
    if (!order)
        co_return;
    const qsizetype mark = _noticeMark();
    QElapsedTimer time;
    time.start();
    OrderScreenProbe::openSplit(*order); // completes when the split screen closes
    auto opened = _waitFor(
        [this] {
            auto *split = qobject_cast<SplitScreen *>(_top());
            return split && SplitScreenProbe::loaded(*split);
        },
        20s, action);
    // The split screen must be on top and loaded within 20 s; otherwise the waiter leaves, unless
    // the action was aborted.
    if (!co_await opened) {
        // No split screen: the order had no lines or could not be read (said in a notice).
        if (!_aborted(action)) {
            auto leaving = _leave(action);
            co_await leaving;
        }
        co_return;
    }
    QPointer<SplitScreen> split = qobject_cast<SplitScreen *>(_top());
    // The account name is also how the handler finds the new account among the choice options, by
    // their text.
    const QString account = u"Cuenta %1"_s.arg(_nextCart());
    auto units = std::make_shared<int>(0);
    _dialogHandler = [this, account, units](DialogRequest *request) {
        const QString component = _componentOf(request);
        if (component == u"AccountNameDialog") {
            _answer(request, account);
            return true;
        }
        if (component == u"ChoiceDialog" &&
            request->contentAs<ChoiceRequest>().title == u"¿A qué cuenta mover?") {
            // The account just made, among the table's other separate accounts.
            for (const ChoiceOption &option : request->contentAs<ChoiceRequest>().options)
                if (option.text == account) {
                    _answer(request, option.value);
                    return true;
                }
            _dismiss(request);
            return true;
        }
        if (component == u"QuantityDialog") {
            const int maximum = request->contentAs<QuantityRequest>().maximum;
            *units = _between(1, std::max(1, maximum));
            _answer(request, *units);
            return true;
        }
        return false;
    };
    QJsonObject event;
    event.insert(u"mesa"_s, mesa.mesapvn);
    event.insert(u"to"_s, account);
    QJsonArray moved;
    auto adding = SplitScreenProbe::addAccount(*split);
    co_await adding;
    // Each step runs only if no failure was noticed since the mark, so an account that could not
    // be made stops the split.
    if (split && !_aborted(action) && _failureSince(mark).isEmpty()) {
        const QVariantList accounts = split->accountsForView();
        const AccountCard main = split->mainAccount();
        // A line is moved only if the main account has lines and the account list has more than
        // one entry.
        if (!main.lines.isEmpty() && accounts.size() > 1) {
            const int line = _between(0, int(main.lines.size()) - 1);
            const SplitLine &chosen = main.lines.at(line);
            *units = chosen.canven; // a single unit moves without a question
            auto moving = SplitScreenProbe::moveLine(*split, main.index, line);
            co_await moving;
            QJsonObject item;
            item.insert(u"codart"_s, codartOf(chosen.desart));
            item.insert(u"desart"_s, chosen.desart);
            item.insert(u"qty"_s, *units);
            moved.append(item);
        }
    }
    if (split && !_aborted(action) && _failureSince(mark).isEmpty()) {
        auto finishing = SplitScreenProbe::finish(*split);
        co_await finishing;
    }
    _dialogHandler = {};
    if (_aborted(action))
        co_return;
    const QString failure = _failureSince(mark);
    // Ok needs both no failure since the mark and a success notice matching "Cuentas
    // actualizadas".
    const bool ok =
        failure.isEmpty() && _noticeSince(mark, u"success"_s, u"Cuentas actualizadas"_s);
    event.insert(u"lines"_s, moved);
    event.insert(u"ok"_s, ok);
    event.insert(u"ms"_s, time.elapsed());
    if (!ok)
        event.insert(u"error"_s, _errorSince(mark));
    _event(u"split"_s, event);
    auto leaving = _leave(action);
    co_await leaving;
}

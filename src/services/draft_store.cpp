/*
 * Draft storage for both cart line types. Each public call queues a task holding a copy of the
 * DraftStore on one single-thread pool, whose futures are fed by promises. Loads parse the stored
 * text into a Draft and remove entries that fail; saves write the three fields as JSON text, or
 * remove the entry when keep is false. Both instantiations are compiled here and share the one
 * queue.
 */
#include "services/draft_store.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/ordered_json.h"
#include "models/cart_item.h"
#include "models/cart_item_feria.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QThreadPool>

namespace {

// The flag's initializer runs once, on the first call, so the limit of one thread is set before
// any task starts.
QThreadPool &draftQueue() {
    static QThreadPool pool;
    static const bool serial = [] {
        pool.setMaxThreadCount(1);
        return true;
    }();
    Q_UNUSED(serial);
    return pool;
}

// Runs `work` on the draft queue, after every call queued before it. The future is fed by a
// promise rather than by QtConcurrent::run: waiting on a QtConcurrent future runs its task on
// the waiting thread at once, which would let a load overtake the saves queued before it.
template<typename Work>
auto enqueue(Work work) -> QFuture<std::invoke_result_t<Work>> {
    using Result = std::invoke_result_t<Work>;
    // Shared so the promise outlives enqueue inside the queued task; start() marks the future
    // running, so a waiter blocks until finish().
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> future = promise->future();
    promise->start();
    draftQueue().start([promise, work = std::move(work)] {
        try {
            if constexpr (std::is_void_v<Result>)
                work();
            else
                promise->addResult(work());
        } catch (const QException &error) {
            // Standard exceptions are wrapped as AppError with their what() text, so a failure the
            // task catches reaches the future as a QException.
            promise->setException(error);
        } catch (const std::exception &error) {
            promise->setException(AppError(QString::fromUtf8(error.what())));
        }
        promise->finish();
    });
    return future;
}

// Absent or null counts as an empty list, e.g. {"people": null} loads no diners; any other
// non-array type throws.
QJsonArray arrayOrEmpty(const QJsonObject &document, const QString &key) {
    const QJsonValue value = document.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw AppError(QStringLiteral("El campo \"%1\" debe ser una lista").arg(key));
    return value.toArray();
}

QJsonObject objectItem(const QJsonValue &item, const QString &key) {
    if (!item.isObject())
        throw AppError(QStringLiteral("Un elemento de \"%1\" no es un objeto").arg(key));
    return item.toObject();
}

} // namespace

template<typename Line>
DraftStore<Line>::DraftStore(PreferenceStore &store, QString keyPrefix, QString kind)
    : _store(store)
    , _keyPrefix(std::move(keyPrefix))
    , _kind(std::move(kind)) {}

template<typename Line>
QFuture<Draft<Line>> DraftStore<Line>::load(const QString &id) const {
    // The copy still refers to the PreferenceStore, which must exist when the task runs.
    return enqueue([self = *this, id] { return self.loadNow(id); });
}

template<typename Line>
Draft<Line> DraftStore<Line>::loadNow(const QString &id) const {
    try {
        const QString text = _store.getString(key(id)).value_or(QString());
        if (text.isEmpty())
            return {};
        QJsonParseError parseError;
        const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        // A syntax error or a valid non-object, e.g. a top-level array, is treated as corrupt.
        if (!json.isObject())
            throw AppError(QStringLiteral("JSON inválido: ") + parseError.errorString());
        const QJsonObject document = json.object();

        Draft<Line> draft;
        const QString cartItems = QStringLiteral("cart_items");
        // One malformed line throws, so the whole draft is discarded and removed, not just that
        // line.
        for (const QJsonValue item : arrayOrEmpty(document, cartItems))
            draft.cart.append(Line::fromJson(objectItem(item, cartItems)));
        const QJsonValue deliveryInfo = document.value(QStringLiteral("delivery_info"));
        // A string, even an empty one, is kept; null or absent leaves it unset; any other type is
        // corrupt.
        if (deliveryInfo.isString())
            draft.deliveryInfo = deliveryInfo.toString();
        else if (!deliveryInfo.isNull() && !deliveryInfo.isUndefined())
            throw AppError(QStringLiteral("El campo \"delivery_info\" debe ser un texto"));
        const QString people = QStringLiteral("people");
        for (const QJsonValue person : arrayOrEmpty(document, people))
            draft.people.append(Person::fromJson(objectItem(person, people)));

        diagnostics::line(
            QStringLiteral("DEBUG: Borrador%1 cargado para %2 con %3 items y %4 personas.")
                .arg(_kind, id, QString::number(draft.cart.size()),
                     QString::number(draft.people.size())));
        return draft;
    } catch (const std::exception &error) {
        diagnostics::line(
            QStringLiteral("Error al cargar el borrador%1: %2. Limpiando borrador corrupto.")
                .arg(_kind, errorText(error)));
        try {
            _store.remove(key(id));
        } catch (const std::exception &) {
            // Still corrupt: the next load removes it again.
        }
        return {};
    }
}

template<typename Line>
QFuture<void> DraftStore<Line>::save(const QString &id, const QList<Line> &cart,
                                     const std::optional<QString> &deliveryInfo,
                                     const QList<Person> &people, bool keep) const {
    // The lists are captured by value at call time, so later edits by the caller do not change
    // what gets written.
    return enqueue([self = *this, id, cart, deliveryInfo, people, keep] {
        if (!keep) {
            self.clearNow(id);
            return;
        }
        std::vector<OrderedJson> lines;
        for (const Line &line : cart)
            lines.push_back(line.toJson());
        std::vector<OrderedJson> diners;
        for (const Person &person : people)
            diners.push_back(person.toJson());
        OrderedJson document = OrderedJson::object({
            {QStringLiteral("cart_items"), OrderedJson::array(std::move(lines))},
            {QStringLiteral("delivery_info"),
             deliveryInfo ? OrderedJson(*deliveryInfo) : OrderedJson()},
            {QStringLiteral("people"), OrderedJson::array(std::move(diners))},
        });
        diagnostics::line(
            QStringLiteral("DEBUG: Guardando borrador%1 para %2").arg(self._kind, id));
        // Unlike load, failures here, including from setString, reach the caller through the
        // future.
        self._store.setString(self.key(id), QString::fromUtf8(document.toJson()));
    });
}

template<typename Line>
QFuture<void> DraftStore<Line>::clear(const QString &id) const {
    return enqueue([self = *this, id] { self.clearNow(id); });
}

template<typename Line>
void DraftStore<Line>::clearNow(const QString &id) const {
    diagnostics::line(QStringLiteral("DEBUG: Limpiando borrador%1 para %2").arg(_kind, id));
    _store.remove(key(id));
}

template<typename Line>
QFuture<bool> DraftStore<Line>::contains(const QString &id) const {
    // True for any stored entry, empty or corrupt included, since nothing is loaded.
    return enqueue([self = *this, id] { return self._store.contains(self.key(id)); });
}

// The member definitions exist only in this file, so these two are the only Line types that link.
template class DraftStore<CartItem>;
template class DraftStore<CartItemFeria>;

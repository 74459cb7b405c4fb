/*
 * Implements the review's core: the constructor numbers the catalogue's cart into lines with ids,
 * seeds the observation and starts loading the extras. Every change to the lines, or to the
 * sending and collapsed sets, goes through _publish, which rebuilds the diner cards and keeps any
 * open edit dialog in step. Quantity changes run as coroutines that may ask for confirmation and
 * must look their line up again by id afterwards. backResult hands the unsent lines back to the
 * catalogue.
 */
#include "screens/pre_order_screen/pre_order_screen.h"

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/theme.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <algorithm>

namespace {
const QString extrasCategory = QStringLiteral("EXTRAS");

// An observation typed on an earlier review wins; otherwise a delivery table's customer info seeds
// it; otherwise it stays empty.
QString startingObservation(const PreOrderArguments &arguments) {
    if (!arguments.observacion.isEmpty())
        return arguments.observacion;
    return arguments.deliveryInfo.value_or(QString());
}

ConfirmRequest removalWithExtras(const QString &desart, const QStringList &extras) {
    return {.title = QStringLiteral("Quitar artículo"),
            .message = QStringLiteral("¿Quitar \"%1\"? También se quitarán sus extras: %2.")
                           .arg(desart, extras.join(QStringLiteral(", "))),
            .cancelText = QStringLiteral("Cancelar"),
            .confirmText = QStringLiteral("Quitar"),
            .confirmColor = palette::failure};
}
} // namespace

PreOrderScreen::PreOrderScreen(AppShell &shell, PreOrderArguments arguments)
    : Screen(shell)
    , _arguments(std::move(arguments))
    , _service(MySqlService::create()) {
    _lines = numberLines(_arguments.cart, _nextLineId);
    _people = _arguments.people;
    _observacion = startingObservation(_arguments);
    // The cards are published before the extras load starts, so the view has them at once;
    // _loadExtras publishes again when it ends.
    _publish();
    // The returned task is not kept: the load goes on by itself and guards against the screen's
    // destruction with a QPointer.
    _loadExtras();
}

void PreOrderScreen::setObservacion(const QString &observacion) {
    if (observacion == _observacion)
        return;
    _observacion = observacion;
    emit observacionChanged();
}

void PreOrderScreen::setExpanded(const QString &personId, bool expanded) {
    // Expanded means not collapsed, so a request that matches the current state returns without
    // republishing.
    if (expanded == !_collapsed.contains(personId))
        return;
    if (expanded)
        _collapsed.remove(personId);
    else
        _collapsed.insert(personId);
    _publish();
}

QVariant PreOrderScreen::backResult() const {
    // Only each line's item is handed back, so line ids and the links from extras to their main
    // lines are not part of the result.
    QList<CartItem> cart;
    cart.reserve(_lines.size());
    for (const ReviewLine &line : _lines)
        cart.append(line.item);
    return QVariant::fromValue(ReviewHandBack{cart, _people, _observacion});
}

const ReviewLine *PreOrderScreen::_line(int lineId) const {
    const auto found = std::find_if(_lines.cbegin(), _lines.cend(),
                                    [lineId](const ReviewLine &line) { return line.id == lineId; });
    // The pointer points into _lines and is invalid after any change to it, which is why each
    // coroutine looks its line up again after a co_await.
    return found == _lines.cend() ? nullptr : &*found;
}

QList<ReviewLine> PreOrderScreen::_linesOf(const QString &personId) const {
    QList<ReviewLine> lines;
    for (const ReviewLine &line : _lines)
        if (line.item.personId == personId)
            lines.append(line);
    return lines;
}

void PreOrderScreen::_publish() {
    _cards.setCards(dinerCards(_lines, _people, _sending, _collapsed));
    // If the edited line still exists and its state object is alive, the dialog's lock follows
    // whether that diner is being sent; otherwise the dialog is closed.
    if (const ReviewLine *edited = _line(_editedLine); edited && _editor)
        _editor->follow(_isSending(edited->item.personId), _loadingExtras);
    else if (_editDialog)
        _editDialog->close(); // its line was sent or removed meanwhile
    emit linesChanged();
}

void PreOrderScreen::_removeLines(const QSet<int> &ids) {
    _lines.removeIf([&ids](const ReviewLine &line) { return ids.contains(line.id); });
    _publish();
}

// Quantities

void PreOrderScreen::changeQuantity(int lineId, int delta) {
    _changeQuantity(lineId, delta);
}

QCoro::Task<> PreOrderScreen::_changeQuantity(int lineId, int delta) {
    const ReviewLine *line = _line(lineId);
    if (!line || _isSending(line->item.personId))
        co_return;
    // Example: quantity 1 with delta -1 gives 0 and the line goes; quantity maxQuantity with delta
    // +1 stays at maxQuantity and is still republished.
    const int quantity = std::clamp(line->item.quantity + delta, 0, maxQuantity);
    if (quantity > 0) {
        ReviewLine changed = *line;
        changed.item = changed.item.copyWith(quantity);
        // The line is replaced by matching its id, since `line` points to const data.
        std::replace_if(
            _lines.begin(), _lines.end(), [lineId](const ReviewLine &l) { return l.id == lineId; },
            changed);
        _publish();
        co_return;
    }

    // Reaching zero on an extra removes only that line and strips its mention from its main line's
    // notes via notesWithoutExtra.
    if (line->isAttachedExtra()) {
        // Its main line stops asking the kitchen for it.
        const QString extraName = line->item.articulo.desart;
        for (ReviewLine &parent : _lines)
            if (parent.id == line->parentId)
                parent.item =
                    parent.item.copyWith({}, notesWithoutExtra(parent.item.notes, extraName));
        _removeLines({lineId});
        co_return;
    }

    // A main line goes with its extras, which are billed and sent only beside it.
    const auto extrasOf = [this](int parentId) {
        QSet<int> ids;
        QStringList names;
        for (const ReviewLine &extra : std::as_const(_lines))
            if (extra.parentId == parentId) {
                ids.insert(extra.id);
                names.append(extra.item.articulo.desart);
            }
        return std::pair{ids, names};
    };
    const QStringList extraNames = extrasOf(lineId).second;
    // A main line with no extras is removed without asking.
    if (!extraNames.isEmpty()) {
        auto asked = ask(removalWithExtras(line->item.articulo.desart, extraNames));
        const std::optional<bool> confirmed = co_await asked;
        // Cancelling or dismissing the question, which gives no answer, leaves every line as it
        // was.
        if (!confirmed.value_or(false))
            co_return;
        // The lines may have moved meanwhile: found again by identity.
        line = _line(lineId);
        if (!line || _isSending(line->item.personId))
            co_return;
    }
    // The extras are collected again after the wait, so an extra added while the question was open
    // goes too.
    QSet<int> removed = extrasOf(lineId).first;
    removed.insert(lineId);
    _removeLines(removed);
}

// Extras

QCoro::Task<> PreOrderScreen::_loadExtras() {
    // The screen may be destroyed while getCategories is awaited; self is then null and the
    // coroutine leaves without touching members.
    QPointer self(this);
    _loadingExtras = true;
    _extrasMessage.clear();
    try {
        auto load = _service->getCategories();
        const QList<Categoria> categories = co_await load;
        if (!self)
            co_return;
        const auto extras =
            std::find_if(categories.cbegin(), categories.cend(), [](const Categoria &category) {
                // Category codes are trimmed and upper-cased before comparing, so " extras"
                // matches as well.
                return category.codgru.trimmed().toUpper() == extrasCategory;
            });
        // A missing or empty category leaves _extras as it was and records the message that
        // _addExtraTo later shows.
        if (extras != categories.cend() && !extras->articulos.isEmpty()) {
            _extras = extras->articulos;
        } else {
            diagnostics::line(QStringLiteral(
                "Advertencia: No se encontró la categoría \"EXTRAS\" o está vacía."));
            _extrasMessage = QStringLiteral("No se encontraron \"Extras\"");
        }
    } catch (const std::exception &error) {
        if (!self)
            co_return;
        diagnostics::line(QStringLiteral("Error al cargar extras: ") + errorText(error));
        _extrasMessage = QStringLiteral("Error al cargar extras");
    }
    // Reached after both success and a caught error, so the loading flag is always cleared and an
    // open edit dialog learns of it through _publish.
    _loadingExtras = false;
    _publish();
}

// Editing a line: its quantity, note and priority, and the extras added to it.

#include "app/app_shell.h"
#include "core/money.h"
#include "screens/pre_order_screen/pre_order_screen.h"

#include <QCoro/QCoroFuture>
#include <algorithm>

namespace {
// The dialog opens with the line's current quantity and priority; its notes reach it through the
// state object.
EditLineRequest editRequest(const CartItem &item, LineEditState *state) {
    return {.title = QStringLiteral("Modificar \"%1\"").arg(item.articulo.desart),
            .cantidad = item.quantity,
            .prioridad = item.esPrioridad,
            .state = state};
}

// Each extra offered carries its code, name and formatted price; the answer comes back as the
// code.
ExtraChoiceRequest extraChoice(const QList<Articulo> &extras) {
    ExtraChoiceRequest request;
    for (const Articulo &extra : extras)
        request.extras.append({extra.codart, extra.desart, formatBs(extra.preciop)});
    return request;
}
} // namespace

// An edit dialog still open when the screen goes is closed with it.
PreOrderScreen::~PreOrderScreen() {
    if (_editDialog)
        _editDialog->close();
}

void PreOrderScreen::editLine(int lineId) {
    _editLine(lineId);
}

QCoro::Task<> PreOrderScreen::_editLine(int lineId) {
    QPointer self(this);
    const ReviewLine *line = _line(lineId);
    // An extra cannot be edited on its own, and only one edit dialog is open at a time: a second
    // request returns at once.
    if (!line || line->isAttachedExtra() || _editDialog)
        co_return;
    // The state is first parented to the screen and then moved to the dialog, so it is destroyed
    // with the dialog.
    auto *state = new LineEditState(line->item.notes, this);
    QPointer dialog = _shell.dialogs()->open(editRequest(line->item, state));
    state->setParent(dialog); // goes with the dialog
    _editDialog = dialog;
    _editor = state;
    _editedLine = lineId;
    // Publishing now makes _publish call follow on the new state, so its lock and loading flags
    // start correct.
    _publish();
    // The loop keeps the dialog open across "Añadir Extra" answers; an applied "Guardar", a
    // vanished line, a closed dialog, an answer that is not an edit or a destroyed screen ends it.
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<EditLineAnswer> edit = answerAs<EditLineAnswer>(answer);
        if (!self || !dialog || !edit)
            break;
        line = _line(lineId);
        if (!line)
            break; // sent meanwhile
        if (_isSending(line->item.personId))
            continue; // locked while its diner is sent: a late tap changes nothing
        if (edit->addExtra) {
            auto add = _addExtraTo(lineId, edit->notas);
            co_await add;
            continue;
        }
        ReviewLine saved = *line;
        saved.item = saved.item.copyWith(typedQuantity(edit->cantidad, saved.item.quantity),
                                         edit->notas, edit->prioridad);
        std::replace_if(
            _lines.begin(), _lines.end(), [lineId](const ReviewLine &l) { return l.id == lineId; },
            saved);
        _publish();
        break;
    }
    // The dialog is closed whatever ended the loop; the members are reset only while the screen
    // still exists.
    if (dialog)
        dialog->close();
    if (self) {
        _editDialog = nullptr;
        _editor = nullptr;
        _editedLine = 0;
    }
}

QCoro::Task<> PreOrderScreen::_addExtraTo(int lineId, QString typedNotes) {
    // With no extras a notice explains why, using the load's message when one was recorded.
    if (_extras.isEmpty()) {
        _shell.notices()->show(Notice::information(_extrasMessage.isEmpty()
                                                       ? QStringLiteral("No hay extras disponibles")
                                                       : _extrasMessage));
        co_return;
    }
    auto asked = ask(extraChoice(_extras));
    const std::optional<QString> codart = co_await asked;
    // A dismissed choice leaves parent null; otherwise the line is looked up again, since the
    // lines may have changed while the choice was open.
    const ReviewLine *parent = codart ? _line(lineId) : nullptr;
    if (!parent || _isSending(parent->item.personId))
        co_return;
    const auto extra = std::find_if(_extras.cbegin(), _extras.cend(),
                                    [&codart](const Articulo &a) { return a.codart == *codart; });
    if (extra == _extras.cend())
        co_return;

    const QString parentName = parent->item.articulo.desart;
    // The extra is one unit for the same diner, with a note naming its main line built by
    // extraNoteFor.
    CartItem extraLine{.articulo = *extra,
                       .quantity = 1,
                       .notes = extraNoteFor(parentName),
                       .esPrioridad = false,
                       .personId = parent->item.personId,
                       .selectedFlavors = {}};
    for (ReviewLine &line : _lines)
        if (line.id == lineId)
            line.item = line.item.copyWith({}, notesWithExtra(line.item.notes, extra->desart));
    // The new line takes the next id and records lineId as its parent, which puts it under its
    // main line on the card and removes it with that line.
    _lines.append({_nextLineId++, std::move(extraLine), lineId});
    // The open dialog's note field gains the same mention, so "Guardar" keeps it.
    if (_editor && _editedLine == lineId)
        _editor->setNotes(notesWithExtra(typedNotes, extra->desart));
    _publish();
    _shell.notices()->show(
        Notice::success(QStringLiteral("\"%1\" añadido a %2.").arg(extra->desart, parentName)));
}

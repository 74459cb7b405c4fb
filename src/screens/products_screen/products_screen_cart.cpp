// Filling and editing the cart: the diner a line is for, the quick add and the add dialog, the
// cart sheet's changes, the notes dialog and separate accounts.

#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "core/app_error.h"
#include "screens/products_screen/cart_rules.h"
#include "screens/products_screen/flavoured_answer.h"
#include "screens/products_screen/products_dialogs.h"
#include "screens/products_screen/products_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// Each diner becomes an option whose value is its id, which _chooseDiner returns as the chosen
// person.
ChoiceRequest dinerChoice(const QList<Person> &people) {
    ChoiceRequest request{.title = QStringLiteral("Asignar a:")};
    for (const Person &person : people)
        request.options.append(
            {.value = person.id, .text = person.name, .icon = QStringLiteral("person")});
    return request;
}
} // namespace

// A code not found in the catalogue does nothing.
void ProductsScreen::openProduct(const QString &codart) {
    if (const Articulo *articulo = _catalogue.find(codart))
        _showAddDialog(*articulo);
}

void ProductsScreen::quickAdd(const QString &codart) {
    if (const Articulo *articulo = _catalogue.find(codart))
        _quickAdd(*articulo);
}

QCoro::Task<std::optional<QString>> ProductsScreen::_chooseDiner() {
    // A copy: QCoro moves from the expression of a co_return.
    if (_people.size() == 1)
        co_return std::optional(_people.first().id);
    auto asked = ask(dinerChoice(_people));
    co_return co_await asked;
}

QCoro::Task<> ProductsScreen::_quickAdd(Articulo articulo) {
    // An article with a non-empty codmar (the card that reads "Elegir Opciones") goes through the
    // add dialog instead.
    if (!articulo.codmar.isEmpty()) {
        auto dialog = _showAddDialog(std::move(articulo));
        co_await dialog;
        co_return;
    }
    auto diner = _chooseDiner();
    const std::optional<QString> personId = co_await diner;
    // No diner chosen means nothing is added. Otherwise one unit is added, with no note and no
    // flavours.
    if (personId)
        _addToCart(articulo, 1, {}, *personId, {});
}

QCoro::Task<> ProductsScreen::_showAddDialog(Articulo articulo) {
    QPointer self(this);
    const FlavouredDialog dialog = openFlavouredDialog(
        _shell, *_service, articulo, [&](FlavourChoice *flavours, bool withFlavours) {
            return AddProductRequest{
                .codart = articulo.codart,
                .desart = articulo.desart,
                .obsart = articulo.obsart,
                .pictures = &_pictures,
                .flavours = flavours,
                .withFlavours = withFlavours,
            };
        });
    // An unreadable or non-positive quantity: the button does nothing.
    auto read =
        readFlavouredAnswer<AddProductAnswer>(this, dialog, [](const AddProductAnswer &answer) {
            // For example, a quantity of 0 or -2 gives nullopt, and the dialog waits for another
            // answer.
            return answer.quantity > 0 ? std::optional(answer.quantity) : std::nullopt;
        });
    const std::optional<FlavouredAnswer<AddProductAnswer>> added = co_await read;
    // Stops when the dialog closed without an answer or the screen is gone.
    if (!self || !added)
        co_return;

    auto diner = _chooseDiner();
    const std::optional<QString> personId = co_await diner;
    if (personId)
        _addToCart(articulo, added->quantity, added->answer.note.trimmed(), *personId,
                   added->flavours);
}

void ProductsScreen::_addToCart(const Articulo &articulo, int quantity, const QString &freeNote,
                                const QString &personId, const QList<Articulo> &flavours) {
    // The notes text is composed from the flavours followed by the free note, and the flavours are
    // also kept apart for a later notes edit.
    _cart.append({_nextLineId++, CartItem{.articulo = articulo,
                                          .quantity = quantity,
                                          .notes = composeNotes(flavours, freeNote),
                                          .personId = personId,
                                          .selectedFlavors = flavours}});
    // A device with haptics would give a light tick here; the tablets this runs on have none.
    emit cartChanged();
    _saveDraft();
}

void ProductsScreen::changeQuantity(int lineId, int delta) {
    CartLine *line = _line(lineId);
    if (!line)
        return;
    // For example, a quantity of 1 with delta -1 gives 0, so the line is removed through
    // removeLine, which also saves the draft.
    const int quantity = line->item.quantity + delta;
    if (quantity <= 0) {
        removeLine(lineId);
        return;
    }
    // copyWith is given only the new quantity here.
    line->item = line->item.copyWith(quantity);
    emit cartChanged();
    _saveDraft();
}

void ProductsScreen::removeLine(int lineId) {
    // An unknown id changes nothing: no signal and no draft save.
    if (!removeCartLine(_cart, lineId))
        return;
    emit cartChanged();
    _saveDraft();
}

void ProductsScreen::editNotes(int lineId) {
    _editNotes(lineId);
}

QCoro::Task<> ProductsScreen::_editNotes(int lineId) {
    // The pointer is used only before the await. After it the line is looked up again.
    const CartLine *line = _line(lineId);
    if (!line)
        co_return;
    auto asked = ask(NotesRequest::of(line->item));
    const std::optional<QString> note = co_await asked;
    CartLine *edited = note ? _line(lineId) : nullptr; // the line may have gone meanwhile
    if (!edited)
        co_return;
    edited->item =
        edited->item.copyWith(std::nullopt, NotesRequest::notesWith(edited->item, *note));
    emit cartChanged();
    _saveDraft();
    Notice notice = Notice::success(QStringLiteral("Notas actualizadas"));
    notice.duration = std::chrono::seconds(1);
    _shell.notices()->show(std::move(notice));
}

void ProductsScreen::_setCreatingAccounts(bool creating) {
    _creatingAccounts = creating;
    emit creatingAccountsChanged();
}

QCoro::Task<> ProductsScreen::_separateAccounts() {
    QPointer self(this);
    // A second call while accounts are being created, or once several diners exist, is ignored.
    if (!canSeparateAccounts() || _creatingAccounts)
        co_return;
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(SeparateAccountsRequest{});
    QStringList names;
    // Each answer with no non-empty row shows a warning and waits for the next answer, while the
    // dialog stays open.
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<QStringList> rows = answerAs<QStringList>(answer);
        // Ends when the screen or dialog is gone, or the answer is not a string list.
        if (!self || !dialog || !rows)
            break;
        // For example, rows [" A ", "", "  "] give names ["A"].
        for (const QString &row : *rows)
            if (!row.trimmed().isEmpty())
                names << row.trimmed();
        if (!names.isEmpty())
            break;
        _shell.notices()->show(Notice::warning(QStringLiteral("Debe añadir al menos un nombre")));
    }
    if (dialog)
        dialog->close();
    if (!self || names.isEmpty())
        co_return;

    _setCreatingAccounts(true);
    // The "General" diner stays first, and the new accounts follow it in the order typed.
    QList<Person> diners = _generalDiner();
    std::optional<QString> failure;
    try {
        // One after the other: each account takes the next free number of the table.
        for (const QString &name : std::as_const(names)) {
            // Any failure leaves the loop, so later names get no account.
            auto create = _service->createSplitAccountMesa(name, _mesapvn);
            const QString code = co_await create;
            if (!self)
                co_return;
            // The code returned for the account becomes the new diner's id.
            diners.append({code, name});
        }
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (failure) {
        // The accounts created for earlier names stay in the database; the table keeps its
        // one diner.
        _setCreatingAccounts(false);
        auto shown = _shell.dialogs()->showMessage(
            QStringLiteral("Error al Crear Cuentas"),
            QStringLiteral("No se pudieron crear las cuentas separadas: ") + *failure);
        co_await shown;
        co_return;
    }
    // The accounts exist now: the diners are kept even when the draft cannot be saved.
    _setPeople(std::move(diners));
    // _awaitDraftWrite catches a save failure, so the flag below is still cleared.
    auto save = _saveDraft();
    co_await save;
    if (!self)
        co_return;
    _setCreatingAccounts(false);
    _shell.notices()->show(Notice::information(QStringLiteral("Cuentas separadas activadas")));
}

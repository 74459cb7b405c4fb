/*
 * Sets up the catalogue screen for one table and drives its start-up: the cart and diners handed
 * in, optionally the table's stored draft, then the lines and categories loads. It also derives
 * the cart's count, total and view lines, and saves the draft of a new order. Every coroutine
 * holds a QPointer to the screen and stops after an await once the screen is gone.
 */
#include "screens/products_screen/products_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/money.h"
#include "screens/products_screen/cart_rules.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

ProductsScreen::ProductsScreen(AppShell &shell, ProductsArguments arguments)
    : Screen(shell)
    , CatalogueBrowser(QStringLiteral("Todas"))
    , _mesapvn(std::move(arguments.mesapvn))
    , _user(std::move(arguments.user))
    , _newOrder(arguments.newOrder)
    , _deliveryInfo(std::move(arguments.deliveryInfo))
    , _service(MySqlService::create()) {
    // Numbers each item as a cart line from _nextLineId.
    _setCart(arguments.cart);
    // An empty list becomes the table's "General" diner.
    _setPeople(std::move(arguments.people));
    // A cart handed in is the order being built: the stored draft is not read (the next change
    // overwrites it).
    _start(_newOrder && _cart.isEmpty());
}

// Start-up and loads

QCoro::Task<> ProductsScreen::_start(bool readDraft) {
    QPointer self(this);
    // The draft is read before the loads start, so a draft cart is on screen before the catalogue
    // arrives.
    if (readDraft) {
        auto load = _loadDraft();
        co_await load;
        if (!self)
            co_return;
    }
    auto loads = _startLoads();
    co_await loads;
}

QCoro::Task<> ProductsScreen::_loadDraft() {
    QPointer self(this);
    try {
        auto load = _draftService.loadDraft(_mesapvn);
        Draft<CartItem> draft = co_await load;
        if (!self)
            co_return;
        _setCart(draft.cart);
        _deliveryInfo = std::move(draft.deliveryInfo);
        _setPeople(std::move(draft.people));
    } catch (const std::exception &error) {
        // On a failed read the cart handed in stays as it was, and the stored draft is discarded.
        diagnostics::line(QStringLiteral("Error al cargar el borrador: ") + errorText(error));
        // Nothing waits for the clearing: a failure of it changes nothing on screen.
        if (self)
            _draftService.clearDraft(_mesapvn);
    }
}

QCoro::Task<std::optional<QString>> ProductsScreen::_startLoads() {
    QPointer self(this);
    // The categories result is applied only while _isCurrentLoad still accepts this generation, so
    // the outcome of a stale load is dropped.
    const int generation = _beginLoad(_service->getLineas());
    try {
        auto load = _service->getCategories();
        QList<Categoria> categories = co_await load;
        if (!self)
            co_return std::nullopt;
        if (_isCurrentLoad(generation))
            _setCatalogue(std::move(categories), &ProductCardData::of);
        co_return std::nullopt;
    } catch (const std::exception &error) {
        const QString message = errorMessage(error);
        if (self && _isCurrentLoad(generation))
            _setLoadFailure(message);
        // The message is returned even when the screen is gone or the load is stale, for
        // _reconnect to report.
        co_return message;
    }
}

QCoro::Task<> ProductsScreen::_reconnect() {
    QPointer self(this);
    NoticeCenter &notices = *_shell.notices();
    notices.show(Notice::information(QStringLiteral("Reconectando...")));
    auto reload = _failureOf(_service->reloadSettings());
    std::optional<QString> failure = co_await reload;
    if (!self)
        co_return;
    // After a good reload, the loads' own failure decides the notice. After a failed reload, the
    // loads run without being awaited and the reload's failure is shown.
    if (!failure) {
        auto loads = _startLoads();
        failure = co_await loads;
        if (!self)
            co_return;
    } else {
        // The loads show the state the failed reload left.
        _startLoads();
    }
    // Removes the "Reconectando..." notice before showing the outcome.
    notices.hideCurrent();
    if (failure)
        notices.show(Notice::failure(QStringLiteral("Error al reconectar: ") + *failure));
    else
        notices.show(Notice::success(QStringLiteral("Reconexión exitosa")));
}

// The cart as the view shows it

QStringList ProductsScreen::dinerNames() const {
    QStringList names;
    for (const Person &person : _people)
        names << person.name;
    return names;
}

int ProductsScreen::cartCount() const {
    return cartUnits(_cartItems());
}

QString ProductsScreen::cartTotalText() const {
    return formatBs(cartTotal(_cartItems()));
}

QVariantList ProductsScreen::cartLinesForView() const {
    QList<CartLineView> lines;
    for (const CartLine &line : _cart) {
        // A line whose personId matches no diner is shown with an empty diner name.
        const auto diner =
            std::find_if(_people.cbegin(), _people.cend(),
                         [&line](const Person &person) { return person.id == line.item.personId; });
        lines.append({.lineId = line.id,
                      .desart = line.item.articulo.desart,
                      .dinerName = diner == _people.cend() ? QString() : diner->name,
                      .notes = line.item.notes,
                      .quantity = line.item.quantity});
    }
    return viewList(lines);
}

void ProductsScreen::_setCart(const QList<CartItem> &items) {
    // _nextLineId is never reset, so a line id is not reused within this screen even after the
    // cart is replaced.
    _cart.clear();
    for (const CartItem &item : items)
        _cart.append({_nextLineId++, item});
    emit cartChanged();
}

void ProductsScreen::_setPeople(QList<Person> people) {
    _people = people.isEmpty() ? _generalDiner() : std::move(people);
    emit dinersChanged();
    emit cartChanged(); // the sheet names each line's diner
}

QList<Person> ProductsScreen::_generalDiner() const {
    // The diner's id is the table code, so lines for "General" belong to the table itself.
    return {{_mesapvn, QStringLiteral("General")}};
}

QCoro::Task<> ProductsScreen::_saveDraft() {
    // Only a new order keeps a draft. Other calls complete at once.
    if (!_newOrder)
        co_return;
    auto save =
        _awaitDraftWrite(_draftService.saveDraft(_mesapvn, _cartItems(), _deliveryInfo, _people));
    co_await save;
}

QCoro::Task<> ProductsScreen::_awaitDraftWrite(QFuture<void> write) {
    try {
        // A failed write is only logged; the caller never sees it.
        co_await write;
    } catch (const std::exception &error) {
        diagnostics::line(QStringLiteral("Error al guardar el borrador: ") + errorText(error));
    }
}

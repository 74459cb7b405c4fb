#include "screens/products_screen/products_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/money.h"
#include "screens/products_screen/cart_rules.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QQmlEngine>

namespace {
QString withoutExceptionPrefix(QString text) {
    return text.remove(QStringLiteral("Exception: "));
}
} // namespace

ProductsScreen::ProductsScreen(AppShell &shell, ProductsArguments arguments)
    : Screen(shell)
    , _mesapvn(std::move(arguments.mesapvn))
    , _user(std::move(arguments.user))
    , _newOrder(arguments.newOrder)
    , _deliveryInfo(std::move(arguments.deliveryInfo))
    , _service(MySqlService::create()) {
    _setCart(arguments.cart);
    _setPeople(std::move(arguments.people));
    // A cart handed in is the order being built: the stored draft is not read (the next change
    // overwrites it).
    _start(_newOrder && _cart.isEmpty());
}

// Start-up and loads

QCoro::Task<> ProductsScreen::_start(bool readDraft) {
    QPointer self(this);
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
        diagnostics::line(QStringLiteral("Error al cargar el borrador: ") + errorText(error));
        // Nothing waits for the clearing: a failure of it changes nothing on screen.
        if (self)
            _draftService.clearDraft(_mesapvn);
    }
}

QCoro::Task<std::optional<QString>> ProductsScreen::_startLoads() {
    QPointer self(this);
    const int generation = ++_loadGeneration;
    _loadState = LoadState::Loading;
    emit catalogueChanged();
    _loadLineas(generation);
    try {
        auto load = _service->getCategories();
        QList<Categoria> categories = co_await load;
        if (!self)
            co_return std::nullopt;
        if (generation == _loadGeneration)
            _setCatalogue(std::move(categories));
        co_return std::nullopt;
    } catch (const std::exception &error) {
        const QString text = errorText(error);
        if (self && generation == _loadGeneration) {
            _failureText = withoutExceptionPrefix(text);
            _loadState = LoadState::Failed;
            emit catalogueChanged();
        }
        co_return text;
    }
}

QCoro::Task<> ProductsScreen::_loadLineas(int generation) {
    QPointer self(this);
    _linesState = LoadState::Loading;
    emit linesChanged();
    try {
        auto load = _service->getLineas();
        QList<Linea> lineas = co_await load;
        if (!self || generation != _loadGeneration)
            co_return;
        _lineas = std::move(lineas);
        _linesState = _lineas.isEmpty() ? LoadState::Empty : LoadState::Ready;
    } catch (const std::exception &) {
        if (!self || generation != _loadGeneration)
            co_return;
        _lineas.clear();
        _linesState = LoadState::Failed;
    }
    emit linesChanged();
}

void ProductsScreen::_setCatalogue(QList<Categoria> categories) {
    _catalogue = ProductCatalogue(std::move(categories));
    // The cards are made once per load; filters only choose among them.
    _productCards.clear();
    _productCards.reserve(_catalogue.size());
    for (int i = 0; i < _catalogue.size(); ++i)
        _productCards.append(ProductCardData::of(_catalogue.article(i)));
    _loadState = _catalogue.isEmpty() ? LoadState::Empty : LoadState::Ready;
    _failureText.clear();
    while (_pages.size() < _catalogue.tabCount()) {
        auto *page = new ProductGridModel(this);
        QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
        _pages.append(page);
    }
    while (_pages.size() > _catalogue.tabCount())
        delete _pages.takeLast();
    _refreshPages();
    emit catalogueChanged();
    if (_selectedTab >= _catalogue.tabCount()) {
        _selectedTab = 0;
        emit selectedTabChanged();
    }
}

void ProductsScreen::_refreshPages() {
    for (int tab = 0; tab < _pages.size(); ++tab) {
        QList<ProductCardData> cards;
        for (const ShownArticulo &shown : _catalogue.shown(tab, _filter)) {
            cards.append(_productCards.at(shown.index));
            cards.last().position = shown.position;
        }
        _pages.at(tab)->setCards(cards);
    }
}

QCoro::Task<> ProductsScreen::_reconnect() {
    QPointer self(this);
    NoticeCenter &notices = *_shell.notices();
    notices.show(Notice::information(QStringLiteral("Reconectando...")));
    std::optional<QString> failure;
    try {
        auto reload = _service->reloadSettings();
        co_await reload;
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (!failure) {
        auto loads = _startLoads();
        failure = co_await loads;
        if (!self)
            co_return;
    } else {
        // The loads show the state the failed reload left.
        _startLoads();
    }
    notices.hideCurrent();
    if (failure)
        notices.show(Notice::failure(QStringLiteral("Error al reconectar: ") +
                                     withoutExceptionPrefix(*failure)));
    else
        notices.show(Notice::success(QStringLiteral("Reconexión exitosa")));
}

// Filters

QVariantList ProductsScreen::pagesForView() const {
    QVariantList pages;
    for (ProductGridModel *page : _pages)
        pages.append(QVariant::fromValue(page));
    return pages;
}

ProductGridModel *ProductsScreen::page(int tab) const {
    return tab >= 0 && tab < _pages.size() ? _pages.at(tab) : nullptr;
}

QStringList ProductsScreen::lineOptions() const {
    QStringList options{QStringLiteral("Todas")};
    for (const Linea &linea : _lineas)
        options << linea.codlin;
    return options;
}

int ProductsScreen::selectedLine() const {
    if (!_filter.codlin)
        return 0;
    for (int i = 0; i < _lineas.size(); ++i)
        if (_lineas.at(i).codlin == *_filter.codlin)
            return i + 1;
    return 0;
}

void ProductsScreen::setSearch(const QString &text) {
    if (text == _filter.search)
        return;
    _filter.search = text;
    _refreshPages();
    emit filterChanged();
}

void ProductsScreen::selectLine(int option) {
    if (option < 0 || option > _lineas.size())
        return;
    _filter.codlin = option == 0 ? std::nullopt : std::optional(_lineas.at(option - 1).codlin);
    _refreshPages();
    emit filterChanged();
}

void ProductsScreen::selectStatus(int status) {
    if (status < int(ProductFilterStatus::activos) || status > int(ProductFilterStatus::todos) ||
        status == int(_filter.status))
        return;
    _filter.status = ProductFilterStatus(status);
    _refreshPages();
    emit filterChanged();
}

void ProductsScreen::selectTab(int tab) {
    if (tab == _selectedTab || tab < 0 || tab >= _catalogue.tabCount())
        return;
    _selectedTab = tab;
    emit selectedTabChanged();
}

void ProductsScreen::toggleFilters() {
    _filtersVisible = !_filtersVisible;
    emit filterChanged();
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

QList<CartItem> ProductsScreen::_cartItems() const {
    QList<CartItem> items;
    items.reserve(_cart.size());
    for (const CartLine &line : _cart)
        items.append(line.item);
    return items;
}

void ProductsScreen::_setCart(const QList<CartItem> &items) {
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
    return {{_mesapvn, QStringLiteral("General")}};
}

CartLine *ProductsScreen::_line(int lineId) {
    for (CartLine &line : _cart)
        if (line.id == lineId)
            return &line;
    return nullptr;
}

QCoro::Task<> ProductsScreen::_saveDraft() {
    if (!_newOrder)
        co_return;
    auto save =
        _awaitDraftWrite(_draftService.saveDraft(_mesapvn, _cartItems(), _deliveryInfo, _people));
    co_await save;
}

QCoro::Task<> ProductsScreen::_awaitDraftWrite(QFuture<void> write) {
    try {
        co_await write;
    } catch (const std::exception &error) {
        diagnostics::line(QStringLiteral("Error al guardar el borrador: ") + errorText(error));
    }
}

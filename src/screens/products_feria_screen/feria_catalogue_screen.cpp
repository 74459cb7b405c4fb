#include "screens/products_feria_screen/feria_catalogue_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/money.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QQmlEngine>

namespace {
QString withoutExceptionPrefix(QString text) {
    return text.remove(QStringLiteral("Exception: "));
}

Notice lasting(Notice notice, std::chrono::milliseconds duration) {
    notice.duration = duration;
    return notice;
}

ProductCardData cardOf(const ArticuloFeria &articulo) {
    const bool soldOut = articulo.proad == 3;
    return {.codart = articulo.codart,
            .desart = articulo.desart,
            .price = priceTag(articulo),
            .actionText = soldOut                     ? QStringLiteral("Agotado")
                          : articulo.codmar.isEmpty() ? QStringLiteral("Añadir")
                                                      : QStringLiteral("Elegir Opciones"),
            .soldOut = soldOut};
}
} // namespace

FeriaCatalogueScreen::FeriaCatalogueScreen(AppShell &shell, User user, QString draftId)
    : Screen(shell)
    , _user(std::move(user))
    , _service(MySqlService::create())
    , _draftId(std::move(draftId)) {
    connect(this, &Screen::finished, this, [this] { _left = true; });
    _reloadData();
    _loadDraft();
}

// Start-up and loads

QCoro::Task<> FeriaCatalogueScreen::_loadDraft() {
    QPointer self(this);
    try {
        auto load = _draftService.loadDraft(_draftId);
        Draft<CartItemFeria> draft = co_await load;
        // A line added before the draft arrived is kept: the next save holds the cart shown.
        if (!self || !_cart.isEmpty())
            co_return;
        for (CartItemFeria &item : draft.cart)
            _cart.append({_nextLineId++, std::move(item)});
        emit cartChanged();
    } catch (const std::exception &error) {
        if (self)
            _draftNotLoaded(errorText(error));
    }
}

void FeriaCatalogueScreen::_draftNotLoaded(const QString &error) {
    diagnostics::line(QStringLiteral("DEBUG: No se cargó borrador: ") + error);
}

QCoro::Task<std::optional<QString>> FeriaCatalogueScreen::_reloadData() {
    QPointer self(this);
    const int generation = ++_loadGeneration;
    const bool firstLoad = generation == 1;
    _loadState = LoadState::Loading;
    emit catalogueChanged();
    _loadLineas(generation);
    try {
        auto load = _service->getCategoriasFeria();
        QList<CategoriaFeria> categories = co_await load;
        if (self && generation == _loadGeneration)
            _setCatalogue(std::move(categories));
        co_return std::nullopt;
    } catch (const std::exception &error) {
        const QString text = errorText(error);
        if (self && generation == _loadGeneration) {
            _failureText = withoutExceptionPrefix(text);
            _loadState = LoadState::Failed;
            emit catalogueChanged();
            // A reconnect says it failed in its own notice.
            if (firstLoad)
                handleError(QStringLiteral("Error al cargar categorías"),
                            QStringLiteral("No se pudieron cargar las categorías: ") + text);
        }
        co_return text;
    }
}

QCoro::Task<> FeriaCatalogueScreen::_loadLineas(int generation) {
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

void FeriaCatalogueScreen::_setCatalogue(QList<CategoriaFeria> categories) {
    _catalogue = BasicProductCatalogue<CategoriaFeria>(std::move(categories));
    // The cards are made once per load; filters only choose among them.
    _productCards.clear();
    _productCards.reserve(_catalogue.size());
    for (int i = 0; i < _catalogue.size(); ++i)
        _productCards.append(cardOf(_catalogue.article(i)));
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

void FeriaCatalogueScreen::_refreshPages() {
    for (int tab = 0; tab < _pages.size(); ++tab) {
        QList<ProductCardData> cards;
        for (const ShownArticulo &shown : _catalogue.shown(tab, _filter)) {
            cards.append(_productCards.at(shown.index));
            cards.last().position = shown.position;
        }
        _pages.at(tab)->setCards(cards);
    }
}

QCoro::Task<> FeriaCatalogueScreen::_reconnect() {
    QPointer self(this);
    NoticeCenter &notices = *_shell.notices();
    notices.show(
        lasting(Notice::information(QStringLiteral("Reconectando...")), std::chrono::seconds(2)));
    std::optional<QString> failure;
    try {
        auto reload = _service->reloadSettings();
        co_await reload;
    } catch (const std::exception &error) {
        failure = errorText(error);
    }
    if (!self)
        co_return;
    // After a failed settings reload the loads show the state it left.
    auto loads = _reloadData();
    const std::optional<QString> loadFailure = co_await loads;
    if (!self)
        co_return;
    failure = failure ? failure : loadFailure;
    notices.hideCurrent();
    if (failure)
        handleError(QStringLiteral("Error al reconectar"),
                    QStringLiteral("No se pudo reconectar: ") + withoutExceptionPrefix(*failure),
                    true);
    else
        notices.show(lasting(Notice::success(QStringLiteral("Reconexión exitosa")),
                             std::chrono::seconds(2)));
}

// Filters

QVariantList FeriaCatalogueScreen::pagesForView() const {
    QVariantList pages;
    for (ProductGridModel *page : _pages)
        pages.append(QVariant::fromValue(page));
    return pages;
}

ProductGridModel *FeriaCatalogueScreen::page(int tab) const {
    return tab >= 0 && tab < _pages.size() ? _pages.at(tab) : nullptr;
}

QStringList FeriaCatalogueScreen::lineOptions() const {
    QStringList options{QStringLiteral("Todas las líneas")};
    for (const Linea &linea : _lineas)
        options << linea.codlin;
    return options;
}

int FeriaCatalogueScreen::selectedLine() const {
    if (!_filter.codlin)
        return 0;
    for (int i = 0; i < _lineas.size(); ++i)
        if (_lineas.at(i).codlin == *_filter.codlin)
            return i + 1;
    return 0;
}

void FeriaCatalogueScreen::setSearch(const QString &text) {
    if (text == _filter.search)
        return;
    _filter.search = text;
    _refreshPages();
}

void FeriaCatalogueScreen::selectLine(int option) {
    if (option < 0 || option > _lineas.size())
        return;
    _filter.codlin = option == 0 ? std::nullopt : std::optional(_lineas.at(option - 1).codlin);
    _refreshPages();
    emit filterChanged();
}

void FeriaCatalogueScreen::selectStatus(int status) {
    if (status < int(ProductFilterStatus::activos) || status > int(ProductFilterStatus::todos) ||
        status == int(_filter.status))
        return;
    _filter.status = ProductFilterStatus(status);
    _refreshPages();
    emit filterChanged();
}

void FeriaCatalogueScreen::selectTab(int tab) {
    if (tab == _selectedTab || tab < 0 || tab >= _catalogue.tabCount())
        return;
    _selectedTab = tab;
    emit selectedTabChanged();
}

void FeriaCatalogueScreen::toggleFilters() {
    _filtersVisible = !_filtersVisible;
    emit filterChanged();
}

// The cart as the view shows it

QString FeriaCatalogueScreen::totalBsText() const {
    const double total = feriaCartTotals(_cart).bs;
    return total > 0 ? formatBsFeria(total) : QString();
}

QString FeriaCatalogueScreen::totalUsdText() const {
    const double total = feriaCartTotals(_cart).usd;
    return total > 0 ? formatUsd(total) : QString();
}

QVariantList FeriaCatalogueScreen::cartLinesForView() const {
    QVariantList lines;
    for (const FeriaCartLine &line : _cart)
        lines.append(QVariant::fromValue(FeriaCartLineView::of(line)));
    return lines;
}

QList<CartItemFeria> FeriaCatalogueScreen::cartItems() const {
    QList<CartItemFeria> items;
    items.reserve(_cart.size());
    for (const FeriaCartLine &line : _cart)
        items.append(line.item);
    return items;
}

void FeriaCatalogueScreen::handleError(const QString &title, const QString &message,
                                       bool useSnackBar) {
    if (useSnackBar)
        _shell.notices()->show(lasting(Notice::failure(message), std::chrono::seconds(3)));
    else
        _shell.dialogs()->showMessage(title, message);
}

// The checkout

bool FeriaCatalogueScreen::_cartReady() {
    if (!_cart.isEmpty())
        return true;
    _shell.notices()->show(
        lasting(Notice::warning(QStringLiteral("Añade al menos un ítem antes de continuar")),
                std::chrono::seconds(2)));
    return false;
}

QCoro::Task<> FeriaCatalogueScreen::_clearSoldCart() {
    QPointer self(this);
    _cart.clear();
    emit cartChanged();
    try {
        auto clear = _draftService.clearDraft(_draftId);
        co_await clear;
    } catch (const std::exception &error) {
        // The order is in the kitchen whatever happens to the draft.
        if (self)
            _shell.notices()->show(Notice::warning(
                QStringLiteral("Pedido enviado, pero no se pudo borrar el borrador: ") +
                errorText(error)));
    }
}

void FeriaCatalogueScreen::_setAssigningTable(bool assigning) {
    if (assigning == _assigningTable)
        return;
    _assigningTable = assigning;
    emit assigningTableChanged();
}

QCoro::Task<> releaseUnusedFeriaTable(std::shared_ptr<MySqlService> service, QString mesapvn) {
    // The floor reconnects when a fair screen closes, which cuts off the connections lent out
    // at that moment: a release cut off so is tried once more.
    for (int attempt = 1;; ++attempt) {
        try {
            auto release = service->liberarQrMesa(mesapvn);
            co_await release;
            co_return;
        } catch (const std::exception &error) {
            if (attempt == 2) {
                diagnostics::line(QStringLiteral("Error al liberar mesa no usada: ") +
                                  errorText(error));
                co_return;
            }
        }
    }
}

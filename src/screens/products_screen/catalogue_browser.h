#pragma once

#include "app/load_state.h"
#include "core/app_error.h"
#include "models/linea.h"
#include "screens/products_screen/product_catalogue.h"
#include "screens/products_screen/product_grid_model.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>
#include <optional>

// The browsing half of a catalogue screen, the waiter's and the fair one alike: the loaded
// catalogue with one grid per tab, the article lines, the filters and the chosen tab. `Derived`
// is the screen (a QObject with the signals catalogueChanged, selectedTabChanged, linesChanged
// and filterChanged), `Category` what its catalogue is made of. The screen fetches the
// categories itself and hands them over. A base of the screen rather than a member: the screen's
// properties read these getters as its own.
template<typename Derived, typename Category>
class CatalogueBrowser {
public:
    // Loading until the categories arrive; Empty when the catalogue holds no article.
    LoadState::Value loadState() const { return _loadState; }
    // Why the categories could not be loaded, without "Exception: ".
    QString failureText() const { return _failureText; }
    QStringList tabs() const { return _catalogue.tabNames(); }
    QVariantList pagesForView() const {
        QVariantList pages;
        for (ProductGridModel *page : _pages)
            pages.append(QVariant::fromValue(page));
        return pages;
    }
    int selectedTab() const { return _selectedTab; }
    LoadState::Value linesState() const { return _linesState; }
    // The option for every line, then each line's code.
    QStringList lineOptions() const {
        QStringList options{_allLinesOption};
        for (const Linea &linea : _lineas)
            options << linea.codlin;
        return options;
    }
    // Into lineOptions.
    int selectedLine() const {
        if (!_filter.codlin)
            return 0;
        for (int i = 0; i < _lineas.size(); ++i)
            if (_lineas.at(i).codlin == *_filter.codlin)
                return i + 1;
        return 0;
    }
    int statusFilter() const { return int(_filter.status); }
    bool filtersVisible() const { return _filtersVisible; }
    // The grid of one tab; null past the last.
    ProductGridModel *page(int tab) const {
        return tab >= 0 && tab < _pages.size() ? _pages.at(tab) : nullptr;
    }

protected:
    // `allLinesOption` heads lineOptions.
    explicit CatalogueBrowser(QString allLinesOption)
        : _allLinesOption(std::move(allLinesOption)) {}
    ~CatalogueBrowser() = default;

    // Starts a load whose categories the screen fetches: the catalogue shows Loading and the
    // lines come from `lineas`. Returns the load's number for _isCurrentLoad.
    int _beginLoad(QFuture<QList<Linea>> lineas) {
        const int generation = ++_loadGeneration;
        _loadState = LoadState::Loading;
        emit _screen()->catalogueChanged();
        _loadLineas(std::move(lineas), generation);
        return generation;
    }
    // The newest load wins: answers of an older one are dropped.
    bool _isCurrentLoad(int generation) const { return generation == _loadGeneration; }
    // The categories of the current load; `cardOf` makes an article's card.
    template<typename CardOf>
    void _setCatalogue(QList<Category> categories, CardOf cardOf) {
        _catalogue = BasicProductCatalogue<Category>(std::move(categories));
        // The cards are made once per load; filters only choose among them.
        _productCards.clear();
        _productCards.reserve(_catalogue.size());
        for (int i = 0; i < _catalogue.size(); ++i)
            _productCards.append(cardOf(_catalogue.article(i)));
        _loadState = _catalogue.isEmpty() ? LoadState::Empty : LoadState::Ready;
        _failureText.clear();
        while (_pages.size() < _catalogue.tabCount()) {
            auto *page = new ProductGridModel(_screen());
            QQmlEngine::setObjectOwnership(page, QQmlEngine::CppOwnership);
            _pages.append(page);
        }
        while (_pages.size() > _catalogue.tabCount())
            delete _pages.takeLast();
        _refreshPages();
        emit _screen()->catalogueChanged();
        if (_selectedTab >= _catalogue.tabCount()) {
            _selectedTab = 0;
            emit _screen()->selectedTabChanged();
        }
    }
    // The categories of the current load could not be read: `message` says why.
    void _setLoadFailure(const QString &message) {
        _failureText = message;
        _loadState = LoadState::Failed;
        emit _screen()->catalogueChanged();
    }

    // Awaits `operation` (a reconnect's settings reload); why it failed, if it did.
    static QCoro::Task<std::optional<QString>> _failureOf(QFuture<void> operation) {
        try {
            co_await operation;
        } catch (const std::exception &error) {
            co_return errorMessage(error);
        }
        co_return std::nullopt;
    }

    // The filters. A new search says nothing by itself: whether the screen shows it is its own.
    bool _setSearch(const QString &text) {
        if (text == _filter.search)
            return false;
        _filter.search = text;
        _refreshPages();
        return true;
    }
    // 0 for every line, else the line at that place of lineOptions.
    void _selectLine(int option) {
        if (option < 0 || option > _lineas.size())
            return;
        _filter.codlin = option == 0 ? std::nullopt : std::optional(_lineas.at(option - 1).codlin);
        _refreshPages();
        emit _screen()->filterChanged();
    }
    void _selectStatus(int status) {
        if (status < int(ProductFilterStatus::activos) ||
            status > int(ProductFilterStatus::todos) || status == int(_filter.status))
            return;
        _filter.status = ProductFilterStatus(status);
        _refreshPages();
        emit _screen()->filterChanged();
    }
    void _selectTab(int tab) {
        if (tab == _selectedTab || tab < 0 || tab >= _catalogue.tabCount())
            return;
        _selectedTab = tab;
        emit _screen()->selectedTabChanged();
    }
    void _toggleFilters() {
        _filtersVisible = !_filtersVisible;
        emit _screen()->filterChanged();
    }

    LoadState::Value _loadState = LoadState::Loading;
    QString _failureText;
    BasicProductCatalogue<Category> _catalogue;
    LoadState::Value _linesState = LoadState::Loading;
    CatalogueFilter _filter;
    int _selectedTab = 0;

private:
    Derived *_screen() { return static_cast<Derived *>(this); }

    QCoro::Task<> _loadLineas(QFuture<QList<Linea>> load, int generation) {
        QPointer<Derived> self(_screen());
        _linesState = LoadState::Loading;
        emit _screen()->linesChanged();
        try {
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
        emit _screen()->linesChanged();
    }

    void _refreshPages() {
        for (int tab = 0; tab < _pages.size(); ++tab) {
            QList<ProductCardData> cards;
            for (const ShownArticulo &shown : _catalogue.shown(tab, _filter)) {
                cards.append(_productCards.at(shown.index));
                cards.last().position = shown.position;
            }
            _pages.at(tab)->setCards(cards);
        }
    }

    QString _allLinesOption;
    int _loadGeneration = 0;
    QList<ProductCardData> _productCards; // one per article of the catalogue
    QList<ProductGridModel *> _pages;
    QList<Linea> _lineas;
    bool _filtersVisible = false;
};

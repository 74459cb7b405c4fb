#pragma once

#include "models/articulo.h"
#include "models/categoria.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which articles the catalogue shows under each tab, and how its grid is laid out.

// The status chips, in their order on screen.
enum class ProductFilterStatus {
    activos,  // proad 1
    agotados, // proad 3
    todos,
};

bool acceptsProad(ProductFilterStatus status, int proad);

struct CatalogueFilter {
    QString search; // as typed
    std::optional<QString> codlin;
    ProductFilterStatus status = ProductFilterStatus::activos;
};

// One article of a tab with its position in the tab's whole list, which stays while filters
// come and go, and its place in the whole catalogue (see article()).
struct ShownArticulo {
    int position = 0;
    int index = 0;
};

// The loaded catalogue: the tab "Todos" with every category's articles, category after category,
// then one tab per category. Searches compare lower-cased names and codes prepared once.
// `Category` is the waiter's Categoria or the fair kiosk's CategoriaFeria: a `codgru` and its
// `articulos`, each with `codart`, `desart`, `codlin` and `proad`.
template<typename Category>
class BasicProductCatalogue {
public:
    using Article = typename decltype(Category::articulos)::value_type;

    explicit BasicProductCatalogue(QList<Category> categories = {})
        : _categories(std::move(categories)) {
        for (qsizetype c = 0; c < _categories.size(); ++c) {
            _categoryStarts.append(_everything.size());
            const QList<Article> &articulos = _categories.at(c).articulos;
            for (qsizetype i = 0; i < articulos.size(); ++i)
                _everything.append(
                    {c, i, articulos.at(i).desart.toLower(), articulos.at(i).codart.toLower()});
        }
        _categoryStarts.append(_everything.size());
    }

    // "Todos" and each category's `codgru`.
    QStringList tabNames() const {
        QStringList names{QStringLiteral("Todos")};
        for (const Category &categoria : std::as_const(_categories))
            names << categoria.codgru;
        return names;
    }
    int tabCount() const { return int(_categories.size()) + 1; }
    // Articles in all categories, each counted once.
    int size() const { return int(_everything.size()); }
    bool isEmpty() const { return _everything.isEmpty(); }
    // The article at `index` of the whole catalogue, category after category.
    const Article &article(int index) const { return _articulo(_everything.at(index)); }
    // The group whose best sellers a tab asks for; none for "Todos".
    std::optional<QString> groupOfTab(int tab) const {
        if (tab < 1 || tab > _categories.size())
            return std::nullopt;
        return _categories.at(tab - 1).codgru;
    }

    // The articles of `tab` that pass `filter`, in the tab's order.
    QList<ShownArticulo> shown(int tab, const CatalogueFilter &filter) const {
        if (tab < 0 || tab > _categories.size())
            return {};
        // "Todos" runs over the whole catalogue, a category over its own stretch of it.
        const qsizetype first = tab == 0 ? 0 : _categoryStarts.at(tab - 1);
        const qsizetype end = tab == 0 ? _everything.size() : _categoryStarts.at(tab);
        const QString search = filter.search.toLower();
        QList<ShownArticulo> shown;
        for (qsizetype i = first; i < end; ++i) {
            const Entry &entry = _everything.at(i);
            if (!search.isEmpty() && !entry.desart.contains(search) &&
                !entry.codart.contains(search))
                continue;
            const Article &articulo = _articulo(entry);
            if (filter.codlin && articulo.codlin != *filter.codlin)
                continue;
            if (!acceptsProad(filter.status, articulo.proad))
                continue;
            shown.append({int(i - first), int(i)});
        }
        return shown;
    }
    // The article with that code, the first one when the ERP lists it twice.
    const Article *find(const QString &codart) const {
        for (const Entry &entry : _everything)
            if (_articulo(entry).codart == codart)
                return &_articulo(entry);
        return nullptr;
    }

private:
    struct Entry {
        qsizetype category;
        qsizetype index; // in the category
        QString desart;  // lower-cased
        QString codart;  // lower-cased
    };
    const Article &_articulo(const Entry &entry) const {
        return _categories.at(entry.category).articulos.at(entry.index);
    }

    QList<Category> _categories;
    QList<Entry> _everything;
    QList<qsizetype> _categoryStarts; // where each category begins in _everything
};

// The waiter's catalogue.
using ProductCatalogue = BasicProductCatalogue<Categoria>;

// Grid columns for the width available: 5 above 1100, 4 above 800, 3 above 550, otherwise 2.
int productGridColumns(double width);

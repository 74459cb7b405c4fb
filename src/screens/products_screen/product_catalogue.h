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
class ProductCatalogue {
public:
    explicit ProductCatalogue(QList<Categoria> categories = {});

    // "Todos" and each category's `codgru`.
    QStringList tabNames() const;
    int tabCount() const { return int(_categories.size()) + 1; }
    // Articles in all categories, each counted once.
    int size() const { return int(_everything.size()); }
    bool isEmpty() const { return _everything.isEmpty(); }
    // The article at `index` of the whole catalogue, category after category.
    const Articulo &article(int index) const { return _articulo(_everything.at(index)); }
    // The group whose best sellers a tab asks for; none for "Todos".
    std::optional<QString> groupOfTab(int tab) const;

    // The articles of `tab` that pass `filter`, in the tab's order.
    QList<ShownArticulo> shown(int tab, const CatalogueFilter &filter) const;
    // The article with that code, the first one when the ERP lists it twice.
    const Articulo *find(const QString &codart) const;

private:
    struct Entry {
        qsizetype category;
        qsizetype index; // in the category
        QString desart;  // lower-cased
        QString codart;  // lower-cased
    };
    const Articulo &_articulo(const Entry &entry) const {
        return _categories.at(entry.category).articulos.at(entry.index);
    }

    QList<Categoria> _categories;
    QList<Entry> _everything;
    QList<qsizetype> _categoryStarts; // where each category begins in _everything
};

// Grid columns for the width available: 5 above 1100, 4 above 800, 3 above 550, otherwise 2.
int productGridColumns(double width);

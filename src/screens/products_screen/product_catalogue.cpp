#include "screens/products_screen/product_catalogue.h"

bool acceptsProad(ProductFilterStatus status, int proad) {
    switch (status) {
    case ProductFilterStatus::activos:
        return proad == 1;
    case ProductFilterStatus::agotados:
        return proad == 3;
    case ProductFilterStatus::todos:
        break;
    }
    return true;
}

ProductCatalogue::ProductCatalogue(QList<Categoria> categories)
    : _categories(std::move(categories)) {
    for (qsizetype c = 0; c < _categories.size(); ++c) {
        _categoryStarts.append(_everything.size());
        const QList<Articulo> &articulos = _categories.at(c).articulos;
        for (qsizetype i = 0; i < articulos.size(); ++i)
            _everything.append(
                {c, i, articulos.at(i).desart.toLower(), articulos.at(i).codart.toLower()});
    }
    _categoryStarts.append(_everything.size());
}

QStringList ProductCatalogue::tabNames() const {
    QStringList names{QStringLiteral("Todos")};
    for (const Categoria &categoria : std::as_const(_categories))
        names << categoria.codgru;
    return names;
}

std::optional<QString> ProductCatalogue::groupOfTab(int tab) const {
    if (tab < 1 || tab > _categories.size())
        return std::nullopt;
    return _categories.at(tab - 1).codgru;
}

QList<ShownArticulo> ProductCatalogue::shown(int tab, const CatalogueFilter &filter) const {
    if (tab < 0 || tab > _categories.size())
        return {};
    // "Todos" runs over the whole catalogue, a category over its own stretch of it.
    const qsizetype first = tab == 0 ? 0 : _categoryStarts.at(tab - 1);
    const qsizetype end = tab == 0 ? _everything.size() : _categoryStarts.at(tab);
    const QString search = filter.search.toLower();
    QList<ShownArticulo> shown;
    for (qsizetype i = first; i < end; ++i) {
        const Entry &entry = _everything.at(i);
        if (!search.isEmpty() && !entry.desart.contains(search) && !entry.codart.contains(search))
            continue;
        const Articulo &articulo = _articulo(entry);
        if (filter.codlin && articulo.codlin != *filter.codlin)
            continue;
        if (!acceptsProad(filter.status, articulo.proad))
            continue;
        shown.append({int(i - first), int(i)});
    }
    return shown;
}

const Articulo *ProductCatalogue::find(const QString &codart) const {
    for (const Entry &entry : _everything)
        if (_articulo(entry).codart == codart)
            return &_articulo(entry);
    return nullptr;
}

int productGridColumns(double width) {
    if (width > 1100)
        return 5;
    if (width > 800)
        return 4;
    if (width > 550)
        return 3;
    return 2;
}

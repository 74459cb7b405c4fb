/*
 * Catalogue reads for MySqlService: each method hands a body to run(...) and returns its QFuture,
 * leases a connection, executes one SQL statement and turns the rows into catalogue types. Prices
 * are computed in SQL by splicing taxInclusive and currentRates into the statement, and the rows
 * are converted by articuloFromRow, articuloFeriaFromRow and groupByCategory. Most methods log a
 * failure with a stack trace and rethrow it as AppError with a Spanish prefix.
 * getUbicacionesArticulos and getProductImage instead log and return an empty result.
 * getProductImage keeps a per-service image cache guarded by its own mutex.
 */
#include "core/integer_part.h"
#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

namespace {

// Tax-inclusive price of an article, computed by the server from the current rate row. The
// rate row is joined with LEFT JOIN ... ON 1 = 1 rather than CROSS JOIN: with an empty `iva`
// table a cross join would return no article at all, while the prices must fall back to the
// base price.
QString taxInclusive(const QString &price) {
    // %1 is replaced by the price column, so taxInclusive("preart1") scales a.preart1. Example:
    // preart1 = 100, isc = 5, iva = 2 with ivag = 16, icuiv = '.t.' gives 100 * (1 + (5 + 16 + 20)
    // / 100) = 141. COALESCE returns the bare price whenever the sum is NULL. That happens with a
    // NULL isc, or with iva 2 to 4 when the rate columns are NULL because `iva` is empty.
    return QStringLiteral("COALESCE( a.%1 * (1 + ( a.isc + CASE WHEN a.iva = 2 THEN i.ivag WHEN "
                          "a.iva = 3 THEN i.ivar WHEN a.iva = 4 THEN i.ivaa ELSE 0 END + CASE "
                          "WHEN a.icuiv = '.t.' THEN 20 ELSE 0 END ) / 100), a.%1 )")
        .arg(price);
}

// The subquery keeps only the row with the latest FecIva, so joining it ON 1 = 1 adds at most one
// row's columns to each article and never multiplies the articles.
const QString currentRates = QStringLiteral(
    "LEFT JOIN ( SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC LIMIT 1 ) i ON 1 = 1");

// An article of a catalogue row, by column name; columns the statement lacks take their
// defaults. With `operation`, the real conversions print why a value became 0.
Articulo articuloFromRow(const Row &row, const std::optional<QString> &operation = {}) {
    const auto text = [&row](QStringView column) { return row.valueOf(column).toText(); };
    // With an operation, the column name and the operation go to parseNum. Without one, the
    // single-argument overload is used, as getArticuloByCodart and getGroupedFlavorsByCodmar do.
    const auto real = [&row, &operation](const QString &column) {
        const Value &value = row.valueOf(column);
        return operation ? parseNum(value, column, *operation) : parseNum(value);
    };
    const auto flag = [&row](QStringView column) { return parseFlag(row.valueOf(column)); };
    // parseInt's qint64 result is narrowed to int for the integer fields.
    const auto integer = [&row](QStringView column) { return int(parseInt(row.valueOf(column))); };

    Articulo articulo;
    articulo.codart = text(u"codart");
    articulo.desart = text(u"desart");
    articulo.preciop = real(QStringLiteral("preciop"));
    articulo.preart1 = real(QStringLiteral("preart1"));
    articulo.preartd1 = real(QStringLiteral("preartd1"));
    articulo.ivac = flag(u"ivac");
    articulo.iva = real(QStringLiteral("iva"));
    articulo.iscc = flag(u"iscc");
    articulo.isc = real(QStringLiteral("isc"));
    articulo.rivaiscc = real(QStringLiteral("rivaiscc"));
    articulo.bivaiscc = real(QStringLiteral("bivaiscc"));
    articulo.icuiv = flag(u"icuiv");
    articulo.icuic = flag(u"icuic");
    articulo.obsart = text(u"obsart");
    articulo.codlin = text(u"codlin");
    articulo.proad = integer(u"proad");
    articulo.codmar = text(u"codmar");
    articulo.mesgtia = integer(u"mesgtia");
    return articulo;
}

// Builds a fair article from a row, reading every number through requireNumber, unlike
// articuloFromRow's parseNum and parseInt.
ArticuloFeria articuloFeriaFromRow(const Row &row) {
    const auto text = [&row](QStringView column) { return row.valueOf(column).toText(); };
    // nullValue is passed on to requireNumber together with the column name.
    const auto number = [&row](const QString &column, double nullValue = 0.0) {
        return requireNumber(row.valueOf(column), column, nullValue);
    };
    const auto integer = [&number](const QString &column, double nullValue = 0.0) {
        // The integer fields go through number first and then integerPart, with a label such as
        // "la columna mesgtia".
        return int(integerPart(number(column, nullValue), QStringLiteral("la columna ") + column));
    };

    ArticuloFeria articulo;
    articulo.codart = text(u"codart");
    articulo.desart = text(u"desart");
    articulo.obsart = text(u"obsart");
    articulo.codlin = text(u"codlin");
    articulo.codmar = text(u"codmar");
    // proad passes 1 as its null value, while every other integer and price passes 0.
    articulo.proad = integer(QStringLiteral("proad"), 1);
    articulo.ivaType = integer(QStringLiteral("iva"));
    articulo.preart1 = number(QStringLiteral("preart1"));
    articulo.preartd1 = number(QStringLiteral("preartd1"));
    articulo.precioFinalBs = number(QStringLiteral("precio_final_bs"));
    articulo.precioFinalUsd = number(QStringLiteral("precio_final_usd"));
    articulo.mesgtia = integer(QStringLiteral("mesgtia"));
    return articulo;
}

// Groups catalogue rows (ordered by group) into categories in first-seen order, keyed by the
// group id. A category is created on the first row of its group that has a code; the articles
// of a group without a code are left out, as there is no category to show them under. Rows
// without an article (an empty group) add nothing more.
template<typename Category, typename GroupId, typename NewCategory, typename NewArticle>
QList<Category> groupByCategory(const QList<Row> &rows, GroupId groupId, NewCategory newCategory,
                                NewArticle newArticle) {
    QList<Category> categories;
    // Maps each group id to the index of its category in `categories`, so rows of one group need
    // not be adjacent to land in the same category.
    QHash<qint64, qsizetype> positions;
    for (const Row &row : rows) {
        const qint64 idgru = groupId(row);
        auto position = positions.constFind(idgru);
        if (position == positions.cend()) {
            const QString codgru = row.valueOf(u"codgru").toText();
            // No position is stored for a group skipped here, so each later row of that group
            // repeats this check and is skipped too. Example: rows (3,"A",x), (3,"A",y), (5,"",z),
            // (7,"B",NULL) give [A: x, y] and [B: empty].
            if (codgru.isEmpty())
                continue;
            // insert returns an iterator to the new entry, so `position` already holds the new
            // category's index when the article is appended below.
            position = positions.insert(idgru, categories.size());
            categories.append(newCategory(idgru, codgru));
        }
        // A NULL codart is the row a LEFT JOIN yields for a group without articles; it creates the
        // category but adds no article.
        if (!row.valueOf(u"codart").isNull())
            categories[*position].articulos.append(newArticle(row));
    }
    return categories;
}

} // namespace

QFuture<QList<Categoria>> MySqlService::getCategories() {
    return run([this]() -> QList<Categoria> {
        try {
            diagnostics::line(QStringLiteral("DEBUG: Obteniendo categorías y artículos"));
            const Lease connection(*this);
            // LEFT JOIN from grupos keeps groups that have no articles, so they come back as empty
            // categories.
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT g.idgru, g.codgru, a.codart, a.desart, a.preart1, "
                               "a.preartd1, %1 AS preciop, a.obsart, a.ivac, a.iva, a.iscc, "
                               "a.isc, a.rivaiscc, a.bivaiscc, a.icuiv, a.icuic, a.codlin, "
                               "a.proad, a.codmar, a.mesgtia FROM grupos g LEFT JOIN articulos a "
                               "ON a.codgru = g.codgru %2 ORDER BY g.codgru, a.desart")
                    .arg(taxInclusive(QStringLiteral("preart1")), currentRates));
            // The operation name reaches parseNum for every article, so conversions to 0 in this
            // listing are reported under getCategories.
            const QString operation = QStringLiteral("getCategories");
            QList<Categoria> categories = groupByCategory<Categoria>(
                result.rows, [](const Row &row) { return parseInt(row.valueOf(u"idgru")); },
                [](qint64 idgru, const QString &codgru) {
                    return Categoria{int(idgru), codgru, {}};
                },
                [&operation](const Row &row) { return articuloFromRow(row, operation); });
            diagnostics::line(
                QStringLiteral("DEBUG: Categorías obtenidas: %1").arg(categories.size()));
            // An empty grupos table still yields one placeholder category with id 0 and no
            // articles.
            if (categories.isEmpty())
                categories.append(Categoria{0, QStringLiteral("Sin Categorías"), {}});
            return categories;
        } catch (const std::exception &error) {
            // The full error and stack trace go only to the log; the thrown AppError carries just
            // the prefixed message.
            diagnostics::line(QStringLiteral("DEBUG: Error al obtener categorías: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al obtener categorías: ") + errorText(error));
        }
    });
}

QFuture<QList<Linea>> MySqlService::getLineas() {
    return run([this]() -> QList<Linea> {
        try {
            diagnostics::line(QStringLiteral("DEBUG: Obteniendo líneas"));
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT idlin, codlin FROM lineas ORDER BY codlin"));
            QList<Linea> lineas;
            for (const Row &row : result.rows) {
                // A number truncated, or a text holding an integer; anything else fails.
                bool ok = true;
                // Columns are read by position, so idlin and codlin must stay first and second in
                // the SELECT. Example: 7.9 gives 7, " 12 " gives 12 after trimming, and "12a"
                // throws.
                const qint64 idlin = row[0].isNumber()
                                         ? parseInt(row[0])
                                         : row[0].toText().trimmed().toLongLong(&ok, 10);
                if (!ok)
                    throw AppError(QStringLiteral("idlin no es un número: ") + row[0].toText());
                lineas.append(Linea{int(idlin), row[1].toText()});
            }
            diagnostics::line(QStringLiteral("DEBUG: Líneas obtenidas: %1").arg(lineas.size()));
            return lineas;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al obtener líneas: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al obtener líneas: ") + errorText(error));
        }
    });
}

QFuture<QList<QJsonObject>> MySqlService::getTopSoldProducts(const std::optional<QString> &codgru) {
    return run([this, codgru]() -> QList<QJsonObject> {
        try {
            QString heading = QStringLiteral("DEBUG: Obteniendo productos más vendidos");
            if (codgru)
                heading += QStringLiteral(" para el grupo: ") + *codgru;
            diagnostics::line(heading);

            // An empty codgru still changes the log heading but adds no filter, so it lists the
            // top sellers of all groups.
            const bool byGroup = codgru && !codgru->isEmpty();
            QStringList pieces{
                QStringLiteral("SELECT SUM(df.canven) AS cantidad, df.codart, a.desart, %1 AS "
                               "preciop, a.obsart, a.codlin, a.proad, a.codmar, a.mesgtia FROM "
                               "detafavea df JOIN articulos a ON df.codart = a.codart %2")
                    .arg(taxInclusive(QStringLiteral("preart1")), currentRates)};
            // The WHERE clause must sit between the joins and GROUP BY, which is why the statement
            // is assembled from pieces in this order.
            if (byGroup)
                pieces << QStringLiteral("WHERE a.codgru = ?");
            // Sums canven per article, keeps the five largest totals, and leaves articles never
            // sold out of the list because of the inner JOIN.
            pieces << QStringLiteral("GROUP BY df.codart, a.desart, a.preart1, a.obsart, "
                                     "a.codlin, a.proad, a.codmar, a.mesgtia ORDER BY cantidad "
                                     "DESC LIMIT 5");
            std::vector<Value> parameters;
            // The parameter is added under the same condition as the placeholder, so their counts
            // always match.
            if (byGroup)
                parameters.emplace_back(*codgru);

            const Lease connection(*this);
            const ResultSet result = connection->execute(pieces.join(QLatin1Char(' ')), parameters);
            const QString operation = QStringLiteral("getTopSoldProducts");
            QList<QJsonObject> products;
            for (const Row &row : result.rows) {
                const Value &proad = row[u"proad"];
                products.append(QJsonObject{
                    {QStringLiteral("codart"), row[u"codart"].toText()},
                    {QStringLiteral("desart"), row[u"desart"].toText()},
                    {QStringLiteral("preciop"),
                     parseNum(row[u"preciop"], QStringLiteral("preciop"), operation)},
                    {QStringLiteral("obsart"), row[u"obsart"].toText()},
                    {QStringLiteral("codlin"), row[u"codlin"].toText()},
                    {QStringLiteral("proad"), proad.isNull() ? 1 : parseInt(proad)},
                    {QStringLiteral("codmar"), row[u"codmar"].toText()},
                    {QStringLiteral("mesgtia"), parseInt(row[u"mesgtia"])},
                    {QStringLiteral("canven"), parseInt(row[u"cantidad"])},
                });
            }
            diagnostics::line(
                QStringLiteral("DEBUG: Productos más vendidos obtenidos: %1").arg(products.size()));
            return products;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al obtener productos más vendidos: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al obtener productos más vendidos: ") +
                           errorText(error));
        }
    });
}

QFuture<std::optional<Articulo>> MySqlService::getArticuloByCodart(const QString &codart) {
    return run([this, codart]() -> std::optional<Articulo> {
        try {
            diagnostics::line(QStringLiteral("DEBUG: Buscando artículo con codart: ") + codart);
            const Lease connection(*this);
            // The SELECT has no a.preart1 or a.preartd1, so those fields of the returned article
            // take articuloFromRow's defaults. LIMIT 1 keeps only the first match.
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT a.codart, a.desart, %1 AS preciop, a.obsart, a.ivac, "
                               "a.iva, a.iscc, a.isc, a.rivaiscc, a.bivaiscc, a.icuiv, a.icuic, "
                               "a.codlin, a.proad, a.codmar, a.mesgtia FROM articulos a %2 WHERE "
                               "a.codart = ? LIMIT 1")
                    .arg(taxInclusive(QStringLiteral("preart1")), currentRates),
                {codart});
            if (result.rows.isEmpty()) {
                diagnostics::line(QStringLiteral("DEBUG: No se encontró artículo con codart: ") +
                                  codart);
                return std::nullopt;
            }
            // No operation name is passed, so conversions here are not reported.
            const Articulo articulo = articuloFromRow(result.rows.first());
            diagnostics::line(QStringLiteral("DEBUG: Artículo encontrado: ") + articulo.desart);
            return articulo;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en getArticuloByCodart: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al buscar artículo: ") + errorText(error));
        }
    });
}

QFuture<MySqlService::GroupedFlavors>
MySqlService::getGroupedFlavorsByCodmar(const QString &codmar) {
    return run([this, codmar]() -> GroupedFlavors {
        // An empty codmar returns no groups without leasing a connection or logging.
        if (codmar.isEmpty())
            return {};
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Buscando sabores AGRUPADOS (tippro=2) para codmar: ") +
                codmar);
            // Only articles of this codmar with tippro = 2 and proad = 1 are read, ordered by line
            // and then description.
            const Lease connection(*this);
            // Here `preciop` is the price stored in the article row.
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT a.codart, a.desart, a.codlin, a.preciop, a.obsart, a.iva, "
                               "a.proad, a.codmar, a.mesgtia, a.preart1, a.preartd1, a.ivac, "
                               "a.iscc, a.isc, a.rivaiscc, a.bivaiscc, a.icuiv, a.icuic FROM "
                               "articulos a WHERE a.codmar = ? AND a.tippro = 2 AND a.proad = 1 "
                               "ORDER BY a.codlin ASC, a.desart ASC"),
                {codmar});
            if (result.rows.isEmpty()) {
                diagnostics::line(QStringLiteral("DEBUG: No se encontraron sabores para codmar: ") +
                                  codmar);
                return {};
            }

            const QString withoutLine = QStringLiteral("default");
            GroupedFlavors groups;
            for (const Row &row : result.rows) {
                const Articulo flavor = articuloFromRow(row);
                // An article whose codlin is literally "default" shares the key of the unlined
                // articles, so it also ends up under "Otros".
                const QString key = flavor.codlin.isEmpty() ? withoutLine : flavor.codlin;
                // groups is searched linearly for each row. Groups keep the order in which their
                // key first appears, which the ORDER BY makes ascending codlin.
                auto group = std::find_if(groups.begin(), groups.end(),
                                          [&key](const auto &g) { return g.first == key; });
                if (group == groups.end())
                    group = groups.insert(groups.end(), {key, {}});
                group->second.append(flavor);
            }
            // Flavours without a line always come last, as "Otros".
            const auto unlined = std::find_if(groups.begin(), groups.end(), [&](const auto &g) {
                return g.first == withoutLine;
            });
            if (unlined != groups.end()) {
                QList<Articulo> others = unlined->second;
                groups.erase(unlined);
                // Example: codlin values "", "A" and "B" first form [default, A, B]; moving the
                // unlined group gives [A, B, Otros].
                groups.append({QStringLiteral("Otros"), others});
            }
            diagnostics::line(
                QStringLiteral("DEBUG: Encontrados %1 grupos de sabores.").arg(groups.size()));
            return groups;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en getGroupedFlavorsByCodmar: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al buscar sabores agrupados: ") +
                           errorText(error));
        }
    });
}

QFuture<QStringList> MySqlService::getUbicacionesArticulos() {
    return run([this]() -> QStringList {
        try {
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT DISTINCT ubicacion FROM articulos WHERE ubicacion IS NOT "
                               "NULL AND ubicacion != '' ORDER BY ubicacion ASC"));
            QStringList ubicaciones;
            for (const Row &row : result.rows)
                ubicaciones << row[0].toText();
            return ubicaciones;
        } catch (const std::exception &error) {
            // Unlike the other queries, a failure is logged without a stack trace and yields an
            // empty list instead of an exception.
            diagnostics::line(QStringLiteral("🚨 ERROR al obtener ubicaciones de artículos: ") +
                              errorText(error));
            return {};
        }
    });
}

QFuture<QList<CategoriaFeria>> MySqlService::getCategoriasFeria() {
    return run([this]() -> QList<CategoriaFeria> {
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Obteniendo categorías y artículos para FERIA"));
            const Lease connection(*this);
            // WHERE a.codart IS NOT NULL drops the rows of groups without articles, so no empty
            // category appears here and the NULL-codart check in groupByCategory never skips a
            // row.
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT g.idgru, g.codgru, a.codart, a.desart, a.obsart, a.proad, "
                               "a.iva, a.codlin, a.preart1, a.preartd1, a.codmar, a.mesgtia, %1 "
                               "AS precio_final_bs, %2 AS precio_final_usd FROM grupos g LEFT "
                               "JOIN articulos a ON a.codgru = g.codgru %3 WHERE a.codart IS NOT "
                               "NULL ORDER BY g.codgru, a.desart")
                    .arg(taxInclusive(QStringLiteral("preart1")),
                         taxInclusive(QStringLiteral("preartd1")), currentRates));
            const QList<CategoriaFeria> categories = groupByCategory<CategoriaFeria>(
                result.rows,
                [](const Row &row) {
                    return integerPart(
                        requireNumber(row.valueOf(u"idgru"), QStringLiteral("idgru")),
                        QStringLiteral("la columna idgru"));
                },
                [](qint64, const QString &codgru) {
                    return CategoriaFeria{codgru, {}};
                },
                articuloFeriaFromRow);
            diagnostics::line(
                QStringLiteral("DEBUG: Categorías de Feria obtenidas: %1").arg(categories.size()));
            return categories;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al obtener categorías de FERIA: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al obtener categorías de Feria: ") +
                           errorText(error));
        }
    });
}

QFuture<std::optional<QByteArray>> MySqlService::getProductImage(const QString &codart) {
    return run([this, codart]() -> std::optional<QByteArray> {
        // The photo key is "TA" followed by codart, and the cache is keyed by this string.
        const QString codfot = QStringLiteral("TA") + codart;
        {
            // The lock is held only for the lookup and released before the query. Two concurrent
            // misses on one code therefore both query, and the later insert replaces the earlier.
            QMutexLocker lock(&_productImageCacheMutex);
            const auto cached = _productImageCache.constFind(codfot);
            if (cached != _productImageCache.cend()) {
                diagnostics::line(QStringLiteral("DEBUG: Imagen en caché para codart: ") + codart);
                // A cached std::nullopt is returned as a hit, so an article known to have no photo
                // is not queried again.
                return *cached;
            }
        }
        try {
            // Photos are read through the zolmarf connection, while the company code filter comes
            // from the restaurante settings' database name.
            const Lease connection(*this, zolmarf);
            diagnostics::line(
                QStringLiteral("DEBUG: Obteniendo imagen para codart: %1 (codfot: %2)")
                    .arg(codart, codfot));
            const QString codemp = settingsFor(restaurante).database;
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT fotob FROM fotos WHERE codemp = ? AND codfot = ?"),
                {codemp, codfot});
            std::optional<QByteArray> image;
            if (!result.rows.isEmpty() && !result.rows.first()[0].isNull()) {
                const Value &fotob = result.rows.first()[0];
                image =
                    fotob.holds<QByteArray>() ? fotob.get<QByteArray>() : fotob.toText().toUtf8();
            }
            {
                QMutexLocker lock(&_productImageCacheMutex);
                // Both found images and absent ones (nullopt) are cached. A failed query is not
                // cached, since the catch below skips this step.
                _productImageCache.insert(codfot, image);
            }
            if (image)
                diagnostics::line(
                    QStringLiteral("DEBUG: Imagen obtenida para codart: %1, tamaño: %2 bytes")
                        .arg(codart, QString::number(image->size())));
            else
                diagnostics::line(QStringLiteral("DEBUG: No se encontró imagen para codart: ") +
                                  codart);
            return image;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al obtener imagen: ") +
                              errorText(error) + stackTraceSuffix());
            // Errors produce the same nullopt as a missing image, so callers cannot tell the two
            // apart.
            return std::nullopt;
        }
    });
}

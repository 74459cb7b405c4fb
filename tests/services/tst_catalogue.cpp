/*
 * Tests the catalogue reads of MySqlService against a fresh test database: categories with
 * tax-inclusive prices, product lines, best sellers, one article by code, flavours grouped by
 * line, preparation stations, the fair catalogue and product photos with their per-service cache.
 * Each test gets a new TestDatabase, a DiagnosticsCapture that collects console output, and a
 * service awaited until initialized. Tests check both the returned values and the debug lines
 * printed, so a changed log text fails a test just as a changed value does. Photo rows live
 * outside the test database and are removed by company code in cleanup.
 */
#include "core/preference_store.h"
#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/test_database.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <optional>

namespace {

// Names in the order the service returned them, so comparing lists checks order as well as
// membership.
QStringList namesOf(const QList<Articulo> &articulos) {
    QStringList names;
    for (const Articulo &a : articulos)
        names << a.desart;
    return names;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    // Holds the console lines printed since the last clear(); printed() and count() search it by
    // substring.
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    void exec(const QString &sql) { db->admin().exec(sql); }
    bool printed(const QString &text) { return !console->linesContaining(text).isEmpty(); }
    // Counts matching lines; the photo tests use it to count real database lookups by their
    // "Obteniendo imagen" lines.
    qsizetype count(const QString &text) { return console->linesContaining(text).size(); }

    // Two groups with articles and one without; the latest tax rates are 16, 8 and 31 %.
    void fillCatalogue() {
        // The older 2020 tax row is there to show that the latest row by FecIva is used: Agua's
        // 11.3 uses 8 rather than 9, and Arepa's 26.2 uses 31 rather than 15. Café fills nearly
        // every column so cafe() can check it field by field, and Pan leaves price, notes, line,
        // brand and availability NULL to exercise null handling.
        exec(QStringLiteral(
            "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (12, 9, 15, '2020-01-01'), "
            "(16, 8, 31, '2024-01-01');"
            "INSERT INTO grupos (idgru, codgru) VALUES (1, 'BEBIDAS'), (2, 'COMIDAS'), "
            "(3, 'VACIO');"
            "INSERT INTO articulos (codart, desart, obsart, codgru, preart1, preartd1, iva, isc, "
            "icuiv, ivac, iscc, icuic, rivaiscc, bivaiscc, codlin, proad, codmar, mesgtia, "
            "ubicacion) VALUES "
            "('A1', 'Café', 'Con leche', 'BEBIDAS', 100, 2.5, 2, 0, '.t.', 1, 0, 1, 1.25, 0.5, "
            "'CAL', 1, 'SAB', 2, 'Barra'),"
            "('A2', 'Agua', '', 'BEBIDAS', 10, 0, 3, 5, '', 0, 1, 0, 0, 0, '', 3, '', 0, "
            "'Barra'),"
            "('A3', 'Arepa', '', 'COMIDAS', 20, 1, 4, 0, '1', 0, 0, 0, 0, 0, '', 1, '', 0, "
            "'Cocina'),"
            "('A4', 'Pan', NULL, 'COMIDAS', NULL, NULL, 0, 0, '', 0, 0, 0, 0, 0, NULL, NULL, "
            "NULL, 0, NULL)"));
    }

    // Café as getCategories returns it. Every field but preciop comes straight from its row; 136.0
    // is its tax-inclusive price. ivac and icuic are true because those columns hold 1.
    Articulo cafe() {
        Articulo a;
        a.codart = QStringLiteral("A1");
        a.desart = QStringLiteral("Café");
        a.preciop = 136.0;
        a.preart1 = 100.0;
        a.preartd1 = 2.5;
        a.ivac = true;
        a.iva = 2.0;
        a.icuiv = false; // ".t." is not the number 1
        a.icuic = true;
        a.rivaiscc = 1.25;
        a.bivaiscc = 0.5;
        a.obsart = QStringLiteral("Con leche");
        a.codlin = QStringLiteral("CAL");
        a.proad = 1;
        a.codmar = QStringLiteral("SAB");
        a.mesgtia = 2;
        return a;
    }

private slots:
    void init() {
        db.emplace();
        console.emplace();
        // Created only after the database exists, because it connects using that database's
        // settings.
        service = MySqlService::create();
        await(service->initialized());
        // Clears what initialization printed, so checks only see lines from the test's own calls.
        console->clear();
    }

    void cleanup() {
        // The service goes first so it holds no connection while the data is removed.
        service.reset();
        // zolmarf.fotos is a shared table that is not dropped with the test database, so this
        // test's photo rows are deleted by its company code, db->name().
        exec(QStringLiteral("DELETE FROM zolmarf.fotos WHERE codemp = '%1'").arg(db->name()));
        console.reset();
        db.reset();
    }

    void categoriesWithTaxInclusivePrices() {
        fillCatalogue();
        const QList<Categoria> categories = await(service->getCategories());
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories[0].idgru, 1);
        QCOMPARE(categories[0].codgru, QStringLiteral("BEBIDAS"));
        // Agua comes before Café although Café was inserted first.
        QCOMPARE(namesOf(categories[0].articulos), (QStringList{"Agua", "Café"}));
        QCOMPARE(categories[0].articulos[1], cafe());
        // 10 × (1 + (5 + 8) / 100)
        QCOMPARE(categories[0].articulos[0].preciop, 11.3);
        // Agua's iscc column is 1, so the flag reads true.
        QVERIFY(categories[0].articulos[0].iscc);
        QCOMPARE(categories[0].articulos[0].proad, 3);
        QCOMPARE(namesOf(categories[1].articulos), (QStringList{"Arepa", "Pan"}));
        QCOMPARE(categories[1].articulos[0].preciop, 26.2); // 20 × 1.31
        // A group without articles is an empty category.
        QCOMPARE(categories[2], (Categoria{3, QStringLiteral("VACIO"), {}}));

        // NULL price: NULL in SQL, 0.0 here, and said so.
        const Articulo &pan = categories[1].articulos[1];
        // With a NULL price, notes and availability, Pan gets 0.0, a null QString and 0 rather
        // than failing the read.
        QCOMPARE(pan.preciop, 0.0);
        QCOMPARE(pan.obsart, QString());
        QCOMPARE(pan.proad, 0);
        // Each NULL field is reported by its own line naming the read.
        QVERIFY(printed(QStringLiteral("DEBUG: Field preciop is null in getCategories")));
        QVERIFY(printed(QStringLiteral("DEBUG: Field preart1 is null in getCategories")));
        QVERIFY(printed(QStringLiteral("DEBUG: Obteniendo categorías y artículos")));
        QVERIFY(printed(QStringLiteral("DEBUG: Categorías obtenidas: 3")));
    }

    void withoutTaxRatesPricesAreTheBasePrices() {
        fillCatalogue();
        // With no tax rows, preciop equals preart1, even for Agua, whose isc of 5 is not added
        // either. The other reads keep working without rates.
        exec(QStringLiteral("DELETE FROM iva"));
        const QList<Categoria> categories = await(service->getCategories());
        QCOMPARE(categories.size(), 3);
        QCOMPARE(categories[0].articulos[1].preciop, 100.0);
        QCOMPARE(categories[0].articulos[0].preciop, 10.0);
        QCOMPARE(await(service->getArticuloByCodart(QStringLiteral("A1")))->preciop, 100.0);
        QCOMPARE(await(service->getCategoriasFeria()).size(), 2);
        QCOMPARE(await(service->getTopSoldProducts()).size(), 0);
    }

    void noGroupsGiveOneEmptyCategory() {
        // With no groups at all, the result is one placeholder category with id 0, while the log
        // still reports 0 categories.
        QCOMPARE(await(service->getCategories()),
                 (QList<Categoria>{{0, QStringLiteral("Sin Categorías"), {}}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Categorías obtenidas: 0")));
    }

    void articlesOfAGroupWithoutCodeAreLeftOut() {
        fillCatalogue();
        // A group whose code is empty and an article in it; neither appears, so the result matches
        // the catalogue without them.
        exec(QStringLiteral("INSERT INTO grupos (idgru, codgru) VALUES (4, '');"
                            "INSERT INTO articulos (codart, desart, codgru) VALUES "
                            "('X1', 'Huérfano', '')"));
        QStringList all;
        for (const Categoria &categoria : await(service->getCategories()))
            all << categoria.codgru + QLatin1Char(':') + namesOf(categoria.articulos).join(',');
        QCOMPARE(all, (QStringList{"BEBIDAS:Agua,Café", "COMIDAS:Arepa,Pan", "VACIO:"}));
    }

    void catalogueFailuresAreWrapped_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line");
        QTest::newRow("categories") << 0 << QStringLiteral("Error al obtener categorías: ")
                                    << QStringLiteral("DEBUG: Error al obtener categorías: ");
        QTest::newRow("lines") << 1 << QStringLiteral("Error al obtener líneas: ")
                               << QStringLiteral("DEBUG: Error al obtener líneas: ");
        QTest::newRow("best sellers")
            << 2 << QStringLiteral("Error al obtener productos más vendidos: ")
            << QStringLiteral("DEBUG: Error al obtener productos más vendidos: ");
        QTest::newRow("one article") << 3 << QStringLiteral("Error al buscar artículo: ")
                                     << QStringLiteral("DEBUG: Error en getArticuloByCodart: ");
        QTest::newRow("flavours") << 4 << QStringLiteral("Error al buscar sabores agrupados: ")
                                  << QStringLiteral("DEBUG: Error en getGroupedFlavorsByCodmar: ");
        QTest::newRow("fair") << 5 << QStringLiteral("Error al obtener categorías de Feria: ")
                              << QStringLiteral("DEBUG: Error al obtener categorías de FERIA: ");
    }

    void catalogueFailuresAreWrapped() {
        QFETCH(int, operation);
        QFETCH(QString, message);
        QFETCH(QString, line);
        // Dropping both tables makes every one of the six reads fail; lineas is only needed for
        // getLineas.
        exec(QStringLiteral("DROP TABLE articulos; DROP TABLE lineas"));
        const QString code = QStringLiteral("A1");
        // The row's number picks the read; 5 falls through to the default.
        const QString failure = [&] {
            switch (operation) {
            case 0:
                return failureOf(service->getCategories());
            case 1:
                return failureOf(service->getLineas());
            case 2:
                return failureOf(service->getTopSoldProducts());
            case 3:
                return failureOf(service->getArticuloByCodart(code));
            case 4:
                return failureOf(service->getGroupedFlavorsByCodmar(code));
            default:
                return failureOf(service->getCategoriasFeria());
            }
        }();
        // The message shown to the caller and the logged line differ for some reads, for example
        // "buscar artículo" versus "Error en getArticuloByCodart". QVERIFY2 prints the actual
        // failure when the prefix does not match.
        QVERIFY2(failure.startsWith(message + QStringLiteral("Exception: ")), qPrintable(failure));
        QVERIFY(printed(line + QStringLiteral("Exception: ")));
        // The stack trace follows on its own line of the log.
        QVERIFY(printed(QStringLiteral("\nStackTrace: ")));
    }

    void productLines() {
        // Inserted out of idlin order and with one NULL code.
        exec(QStringLiteral("INSERT INTO lineas (idlin, codlin) VALUES (2, 'FRUTAS'), "
                            "(1, 'CREMAS'), (3, NULL)"));
        // Returned as NULL, CREMAS, FRUTAS: ascending by codlin with NULL first, not by idlin or
        // by insertion.
        QCOMPARE(await(service->getLineas()), (QList<Linea>{{3, QString()},
                                                            {1, QStringLiteral("CREMAS")},
                                                            {2, QStringLiteral("FRUTAS")}}));
        QVERIFY(printed(QStringLiteral("DEBUG: Obteniendo líneas")));
        QVERIFY(printed(QStringLiteral("DEBUG: Líneas obtenidas: 3")));
    }

    void bestSellers() {
        fillCatalogue();
        // Sold quantities summed per article: A1 appears twice, 3 + 3 = 6. The overall ranking is
        // A2=9, A3=8, A4=7, A1=6, B3=4, B1=2, B2=1, cut to five.
        exec(QStringLiteral(
            "INSERT INTO articulos (codart, desart, codgru, preart1) VALUES "
            "('B1', 'Té', 'BEBIDAS', 5), ('B2', 'Jugo', 'BEBIDAS', 6), ('B3', 'Malta', "
            "'BEBIDAS', 7);"
            "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN) VALUES "
            "('M1', 'FACTESPERA', 'A1', 3), ('M1', 'CMCM01', 'A1', 3), ('M2', 'CMCM02', 'A2', 9),"
            "('M2', 'CMCM02', 'A3', 8), ('M3', 'FACTESPERA', 'A4', 7), ('M3', 'CMCM03', 'B1', 2),"
            "('M3', 'CMCM03', 'B2', 1), ('M4', 'CMCM04', 'B3', 4)"));

        // Every line counts, open accounts and tickets alike; five at most.
        const QList<QJsonObject> all = await(service->getTopSoldProducts());
        QStringList ranking;
        for (const QJsonObject &product : all)
            ranking << product.value(QStringLiteral("codart")).toString() + QLatin1Char('=') +
                           QString::number(product.value(QStringLiteral("canven")).toInteger());
        QCOMPARE(ranking, (QStringList{"A2=9", "A3=8", "A4=7", "A1=6", "B3=4"}));
        QVERIFY(printed(QStringLiteral("DEBUG: Obteniendo productos más vendidos")));
        QVERIFY(printed(QStringLiteral("DEBUG: Productos más vendidos obtenidos: 5")));

        // all[2] is A4, Pan. Its NULL availability reads 1 here, whereas getCategories gave 0 for
        // the same row.
        const QJsonObject &pan = all[2];
        QCOMPARE(pan.value(QStringLiteral("proad")).toInteger(), 1); // NULL availability
        QCOMPARE(pan.value(QStringLiteral("obsart")).toString(), QString());
        QCOMPARE(pan.value(QStringLiteral("preciop")).toDouble(), 0.0);
        QVERIFY(printed(QStringLiteral("DEBUG: Field preciop is null in getTopSoldProducts")));

        // The JSON carries enough for Articulo::fromJson to rebuild the same tax-inclusive 136 and
        // the brand, warranty and line fields.
        const Articulo coffee = Articulo::fromJson(all[3]);
        QCOMPARE(coffee.preciop, 136.0);
        QCOMPARE(coffee.codmar, QStringLiteral("SAB"));
        QCOMPARE(coffee.mesgtia, 2);
        QCOMPARE(coffee.codlin, QStringLiteral("CAL"));

        console->clear();
        QStringList drinks;
        for (const QJsonObject &product :
             await(service->getTopSoldProducts(QStringLiteral("BEBIDAS"))))
            drinks << product.value(QStringLiteral("codart")).toString();
        // Only BEBIDAS articles: A2=9, A1=6, B3=4, B1=2 and B2=1. B1 and B2 fell outside the
        // overall five.
        QCOMPARE(drinks, (QStringList{"A2", "A1", "B3", "B1", "B2"}));
        QVERIFY(printed(
            QStringLiteral("DEBUG: Obteniendo productos más vendidos para el grupo: BEBIDAS")));

        // An empty group code ranks over all groups.
        QCOMPARE(await(service->getTopSoldProducts(QString())).size(), 5);
    }

    void oneArticleByCode() {
        fillCatalogue();
        const std::optional<Articulo> found =
            await(service->getArticuloByCodart(QStringLiteral("A1")));
        QVERIFY(found);
        Articulo expected = cafe();
        // This read leaves the base prices at 0.0, so every other field of cafe() must still
        // match.
        expected.preart1 = 0.0; // not part of this query
        expected.preartd1 = 0.0;
        QCOMPARE(*found, expected);
        QVERIFY(printed(QStringLiteral("DEBUG: Buscando artículo con codart: A1")));
        QVERIFY(printed(QStringLiteral("DEBUG: Artículo encontrado: Café")));

        // An unknown code gives nullopt rather than an error.
        QCOMPARE(await(service->getArticuloByCodart(QStringLiteral("ZZ"))), std::nullopt);
        QVERIFY(printed(QStringLiteral("DEBUG: No se encontró artículo con codart: ZZ")));
    }

    void flavoursGroupedByLineWithOthersLast() {
        // F5's availability of 3 and F6's tippro of 0 keep them out. F2 has no line, so it lands
        // in "Otros". The SOLO brand has only articles without a line.
        exec(QStringLiteral(
            "INSERT INTO articulos (codart, desart, codlin, codmar, tippro, proad, preciop) "
            "VALUES ('F1', 'Mango', 'FRUTAS', 'SAB', 2, 1, 1.5), "
            "('F2', 'Chocolate', '', 'SAB', 2, 1, 0),"
            "('F3', 'Vainilla', 'CREMAS', 'SAB', 2, 1, 0),"
            "('F4', 'Fresa', 'FRUTAS', 'SAB', 2, 1, 0),"
            "('F5', 'Agotado', 'FRUTAS', 'SAB', 2, 3, 0),"
            "('F6', 'No es sabor', 'FRUTAS', 'SAB', 0, 1, 0),"
            "('G1', 'Limón', '', 'SOLO', 2, 1, 0), ('G2', 'Coco', '', 'SOLO', 2, 1, 0)"));
        const MySqlService::GroupedFlavors groups =
            await(service->getGroupedFlavorsByCodmar(QStringLiteral("SAB")));
        QStringList shape;
        for (const auto &[line, flavors] : groups)
            shape << line + QLatin1Char(':') + namesOf(flavors).join(',');
        // Lines are sorted by name and "Otros" comes last. Names inside a line are sorted too:
        // Fresa comes before Mango although Mango was inserted first.
        QCOMPARE(shape, (QStringList{"CREMAS:Vainilla", "FRUTAS:Fresa,Mango", "Otros:Chocolate"}));
        // The stored price column.
        QCOMPARE(groups[1].second[1].preciop, 1.5);
        QVERIFY(printed(
            QStringLiteral("DEBUG: Buscando sabores AGRUPADOS (tippro=2) para codmar: SAB")));
        QVERIFY(printed(QStringLiteral("DEBUG: Encontrados 3 grupos de sabores.")));

        // When no flavour has a line, "Otros" is the only group.
        const auto only = await(service->getGroupedFlavorsByCodmar(QStringLiteral("SOLO")));
        QCOMPARE(only.size(), 1);
        QCOMPARE(only[0].first, QStringLiteral("Otros"));
        QCOMPARE(namesOf(only[0].second), (QStringList{"Coco", "Limón"}));

        QVERIFY(await(service->getGroupedFlavorsByCodmar(QStringLiteral("NADA"))).isEmpty());
        QVERIFY(printed(QStringLiteral("DEBUG: No se encontraron sabores para codmar: NADA")));

        console->clear();
        // An empty brand returns empty before any connection is asked for, so not even a debug
        // line is printed.
        QVERIFY(await(service->getGroupedFlavorsByCodmar(QString())).isEmpty());
        QVERIFY(console->lines().isEmpty()); // no connection asked for
    }

    void preparationStations() {
        fillCatalogue();
        // The result holds distinct non-empty stations: Barra appears once, and both the empty one
        // and Pan's NULL are left out.
        exec(QStringLiteral("INSERT INTO articulos (codart, ubicacion) VALUES ('X', '')"));
        QCOMPARE(await(service->getUbicacionesArticulos()), (QStringList{"Barra", "Cocina"}));
        // A failed read gives an empty list rather than an error to the caller, and only the log
        // says why.
        exec(QStringLiteral("DROP TABLE articulos"));
        QCOMPARE(await(service->getUbicacionesArticulos()), QStringList());
        QVERIFY(
            printed(QStringLiteral("🚨 ERROR al obtener ubicaciones de artículos: Exception: ")));
    }

    void fairCatalogue() {
        fillCatalogue();
        const QList<CategoriaFeria> categories = await(service->getCategoriasFeria());
        // VACIO has no articles and is left out here, unlike in getCategories.
        QCOMPARE(categories.size(), 2); // the empty group is absent
        QCOMPARE(categories[0].codgru, QStringLiteral("BEBIDAS"));
        const ArticuloFeria &coffee = categories[0].articulos[1];
        // 3.4 is 2.5 × 1.36, the same ratio as 136 to 100.
        QCOMPARE(coffee, (ArticuloFeria{QStringLiteral("A1"), QStringLiteral("Café"),
                                        QStringLiteral("Con leche"), QStringLiteral("CAL"), 1, 2,
                                        100.0, 2.5, 136.0, 3.4, QStringLiteral("SAB"), 2}));
        const ArticuloFeria &bread = categories[1].articulos[1];
        // NULL availability reads 1, and the NULL prices read 0.0.
        QCOMPARE(bread.proad, 1); // NULL availability
        QCOMPARE(bread.precioFinalBs, 0.0);
        QCOMPARE(bread.preart1, 0.0);
        QVERIFY(printed(QStringLiteral("DEBUG: Obteniendo categorías y artículos para FERIA")));
        QVERIFY(printed(QStringLiteral("DEBUG: Categorías de Feria obtenidas: 2")));
    }

    void photoLookupIsCachedIncludingNoPhoto() {
        // Ten arbitrary bytes, compared byte for byte; the log reports their size of 10.
        const QByteArray png("\x89PNG\r\n\x1a\n\x00\x01", 10);
        // The photo code is "TA" followed by codart, so TAA1 belongs to A1. A3's photo is NULL,
        // and A2's row belongs to another company.
        exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES "
                            "('%1', 'TAA1', x'%2'), ('%1', 'TAA3', NULL), "
                            "('otra_empresa', 'TAA2', x'00')")
                 .arg(db->name(), QString::fromLatin1(png.toHex())));

        QCOMPARE(await(service->getProductImage(QStringLiteral("A1"))), png);
        QVERIFY(printed(QStringLiteral("DEBUG: Obteniendo imagen para codart: A1 (codfot: TAA1)")));
        QVERIFY(
            printed(QStringLiteral("DEBUG: Imagen obtenida para codart: A1, tamaño: 10 bytes")));
        QVERIFY(printed(QStringLiteral("obtener conexión para zolmarf")));
        // The second lookup is answered from the cache, so the "Obteniendo" line still appears
        // only once.
        QCOMPARE(await(service->getProductImage(QStringLiteral("A1"))), png);
        QCOMPARE(count(QStringLiteral("DEBUG: Obteniendo imagen para codart: A1")), 1);
        QVERIFY(printed(QStringLiteral("DEBUG: Imagen en caché para codart: A1")));

        // Another restaurant's photo and a NULL photo are no photo; asked once each.
        for (const QString &code : {QStringLiteral("A2"), QStringLiteral("A3")}) {
            QCOMPARE(await(service->getProductImage(code)), std::nullopt);
            QCOMPARE(await(service->getProductImage(code)), std::nullopt);
            QCOMPARE(count(QStringLiteral("DEBUG: Obteniendo imagen para codart: ") + code), 1);
            QVERIFY(printed(QStringLiteral("DEBUG: No se encontró imagen para codart: ") + code));
        }

        // The cache belongs to its service.
        const auto other = MySqlService::create();
        QCOMPARE(await(other->getProductImage(QStringLiteral("A1"))), png);
        QCOMPARE(count(QStringLiteral("DEBUG: Obteniendo imagen para codart: A1")), 2);
    }

    void failedPhotoLookupsAreNotCached() {
        exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES "
                            "('%1', 'TAA1', x'01')")
                 .arg(db->name()));
        // The current port is saved before port 1 makes every new connection fail.
        const qint64 port = PreferenceStore::instance().getIntSafe(QStringLiteral("mysql_port"), 0);
        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), 1);
        // A connection failure gives nullopt just like a missing photo, but the failure is logged
        // as an error.
        QCOMPARE(await(service->getProductImage(QStringLiteral("A1"))), std::nullopt);
        QVERIFY(printed(QStringLiteral("DEBUG: Error al obtener imagen: Exception: DEBUG: Error")));

        PreferenceStore::instance().setInt(QStringLiteral("mysql_port"), port);
        // After the port is restored, the same code is read from the database. The earlier failure
        // was not cached as "no photo", so no cache line is printed.
        QCOMPARE(await(service->getProductImage(QStringLiteral("A1"))), QByteArray("\x01"));
        QVERIFY(!printed(QStringLiteral("Imagen en caché")));
    }

    void photoCacheUnderConcurrentLookups() {
        QHash<QString, QByteArray> photos;
        QStringList values;
        for (int i = 0; i < 12; ++i) {
            const QString codart = QStringLiteral("P%1").arg(i);
            // P2, P5, P8 and P11 have no photo; the other eight codes have one.
            if (i % 3 == 2)
                continue; // no photo
            // Each photo is 100 + i copies of one letter, stored as text so the expected bytes are
            // easy to build.
            photos.insert(codart, QByteArray(100 + i, char('a' + i)));
            values << QStringLiteral("('%1', 'TA%2', '%3')")
                          .arg(db->name(), codart, QString::fromLatin1(photos[codart]));
        }
        exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES ") +
             values.join(','));

        const auto second = MySqlService::create();
        // Starts 4 rounds of the 12 codes, 48 lookups per instance, all before any is awaited, so
        // lookups of the same code overlap.
        const auto lookUpEverything = [&](const std::shared_ptr<MySqlService> &instance) {
            QList<std::pair<QString, QFuture<std::optional<QByteArray>>>> lookups;
            for (int round = 0; round < 4; ++round)
                for (int i = 0; i < 12; ++i) {
                    const QString codart = QStringLiteral("P%1").arg(i);
                    lookups.append({codart, instance->getProductImage(codart)});
                }
            return lookups;
        };
        // Both instances at once, each with many lookups of the same codes in flight.
        auto lookups = lookUpEverything(service) + lookUpEverything(second);
        for (auto &[codart, future] : lookups) {
            const std::optional<QByteArray> image = await(future);
            QCOMPARE(image.has_value(), photos.contains(codart));
            if (image)
                QCOMPARE(*image, photos.value(codart));
        }

        // Afterwards every code is answered from each instance's cache.
        const qsizetype queries = count(QStringLiteral("DEBUG: Obteniendo imagen para"));
        // Two instances times 12 codes gives at least 24 queries. There may be more, because
        // overlapping lookups of one code can each query before the cache holds an answer.
        QVERIFY(queries >= 24); // each instance looked every code up at least once
        for (auto &[codart, future] : lookUpEverything(service) + lookUpEverything(second)) {
            const std::optional<QByteArray> image = await(future);
            QCOMPARE(image.has_value(), photos.contains(codart));
        }
        // The second full pass adds no queries, including for the codes without a photo.
        QCOMPARE(count(QStringLiteral("DEBUG: Obteniendo imagen para")), queries);
    }
};

// Runs without a GUI, since these tests only read through the service.
QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"

#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/placeholder_screen.h"
#include "core/preference_store.h"
#include "screens/products_screen_probe.h"
#include "screens/scripted_dialogs.h"
#include "services/draft_service.h"
#include "support/service_fixture.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>

// A fresh restaurant database with a small catalogue, the application shell and, once opened,
// the catalogue of table M1 over a stand-in floor. Hold it in a std::optional, emplaced in
// init() and reset in cleanup().
//
// The catalogue: BEBIDAS holds Agua (B01, line FRIAS), Café (B02, CALIENTES) and Jugo (B03,
// FRIAS, sold out); POSTRES holds Helado (P01, FRIAS, flavour family HEL, at most 2 flavours)
// and Torta (P02, no line, proad 2). The family HEL has Fresa and Mango in the line FRUTAS and
// Chocolate without a line.
struct ProductsFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<ProductsScreen> screen;

    static inline const QString mesa = QStringLiteral("M1");
    static User waiter() { return {"002", "Carlos", "V2", "2", "Terraza", "0424"}; }

    ProductsFixture() {
        clearDraft();
        exec(QStringLiteral(
            "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16, 8, 31, '2020-01-01');"
            "INSERT INTO grupos (idgru, codgru) VALUES (1, 'BEBIDAS'), (2, 'POSTRES');"
            "INSERT INTO lineas (idlin, codlin) VALUES (1, 'CALIENTES'), (2, 'FRIAS');"
            "INSERT INTO mesaspv (mesapv, mesapvn) VALUES ('M1', 'M1');"
            "INSERT INTO articulos (codart, desart, codgru, codlin, preart1, iva, proad, codmar, "
            "mesgtia, tippro) VALUES "
            "('B01', 'Agua', 'BEBIDAS', 'FRIAS', 10, 2, 1, '', 0, 0),"
            "('B02', 'Café', 'BEBIDAS', 'CALIENTES', 20, 0, 1, '', 0, 0),"
            "('B03', 'Jugo', 'BEBIDAS', 'FRIAS', 30, 0, 3, '', 0, 0),"
            "('P01', 'Helado', 'POSTRES', 'FRIAS', 40, 0, 1, 'HEL', 2, 0),"
            "('P02', 'Torta', 'POSTRES', '', 50, 0, 2, '', 0, 0),"
            "('S01', 'Fresa', '', 'FRUTAS', 0, 0, 1, 'HEL', 0, 2),"
            "('S02', 'Mango', '', 'FRUTAS', 0, 0, 1, 'HEL', 0, 2),"
            "('S03', 'Chocolate', '', '', 0, 0, 1, 'HEL', 0, 2)"));
    }
    ~ProductsFixture() {
        exec(QStringLiteral("DELETE FROM zolmarf.fotos WHERE codemp = '%1'").arg(base.db.name()));
        clearDraft();
    }

    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }
    void addPicture(const QString &codart, const QByteArray &bytes) {
        exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES ('%1', "
                            "'TA%2', x'%3')")
                 .arg(base.db.name(), codart, QString::fromLatin1(bytes.toHex())));
    }
    void clearDraft() { PreferenceStore::instance().remove(QStringLiteral("draft_") + mesa); }
    Draft<CartItem> storedDraft() { return await(DraftService().loadDraft(mesa)); }

    // Opens the catalogue of M1 over a stand-in floor and waits for its loads.
    ProductsScreen &open(ProductsArguments arguments = {.newOrder = true}) {
        arguments.mesapvn = mesa;
        arguments.user = waiter();
        shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Mesas")));
        screen = new ProductsScreen(shell, std::move(arguments));
        shell.navigator()->push(screen);
        if (!QTest::qWaitFor([this] { return ProductsScreenProbe::loaded(*screen); }, 20000))
            QTest::qFail("The catalogue did not load", __FILE__, __LINE__);
        // Every change the grids make in the test is checked against the model rules.
        for (int tab = 0; ProductGridModel *page = screen->page(tab); ++tab)
            new QAbstractItemModelTester(
                page, QAbstractItemModelTester::FailureReportingMode::QtTest, page);
        return *screen;
    }

    // The codes the grid of `tab` shows, in order.
    QStringList shownCodes(int tab = 0) const {
        QStringList codes;
        for (const ProductCardData &card : screen->page(tab)->cards())
            codes << card.codart;
        return codes;
    }
    const CartItem &line(qsizetype index) const { return screen->cart().at(index).item; }
    QStringList takeNotices() { return ::takeNotices(*shell.notices()); }
    // The notices, once one shows.
    QStringList awaitNotices() {
        if (!QTest::qWaitFor([this] { return shell.notices()->showing(); }))
            return {};
        return takeNotices();
    }
};

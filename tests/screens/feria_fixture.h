#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/placeholder_screen.h"
#include "core/preference_store.h"
#include "screens/feria_catalogue_probe.h"
#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"
#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"
#include "screens/scripted_dialogs.h"
#include "services/draft_service_feria.h"
#include "support/service_fixture.h"

#include <QAbstractItemModelTester>

// A fresh restaurant database with a small fair catalogue and fair tables, and the application
// shell of one device. Hold it in a std::optional, emplaced in init() and reset in cleanup().
//
// The catalogue: BEBIDAS holds Agua (B01, line FRIAS, Bs 10 + 16 % tax, no dollar price), Café
// (B02, CALIENTES, Bs 20 or $ 2) and Jugo (B03, FRIAS, sold out); POSTRES holds Helado (P01,
// FRIAS, Bs 40 or $ 4, flavour family HEL, at most 2 flavours) and Torta (P02, no line, proad
// 2). The family HEL has Fresa and Mango in the line FRUTAS and Chocolate without a line. The
// fair tables are F1 and F2; M1 is an ordinary table.
struct FeriaFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};

    static User cajera(const QString &codper = QStringLiteral("005")) {
        return {codper, "Luisa", "FERIA" + codper, "8", "Feria", "0414"};
    }
    static QString kioskDraft(const QString &codper = QStringLiteral("005")) {
        return QStringLiteral("kiosko_draft_") + codper;
    }

    FeriaFixture() {
        clearDrafts();
        exec(QStringLiteral(
            "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16, 8, 31, '2020-01-01');"
            "INSERT INTO grupos (idgru, codgru) VALUES (1, 'BEBIDAS'), (2, 'POSTRES');"
            "INSERT INTO lineas (idlin, codlin) VALUES (1, 'CALIENTES'), (2, 'FRIAS');"
            "INSERT INTO mesaspv (mesapv, mesapvn, tipomesa, ubicamesa) VALUES "
            "('F1', 'F1', 8, 'Feria'), ('F2', 'F2', 8, 'Feria'), ('M1', 'M1', 1, 'Salón');"
            "INSERT INTO articulos (codart, desart, codgru, codlin, preart1, preartd1, iva, "
            "proad, codmar, mesgtia, tippro) VALUES "
            "('B01', 'Agua', 'BEBIDAS', 'FRIAS', 10, 0, 2, 1, '', 0, 0),"
            "('B02', 'Café', 'BEBIDAS', 'CALIENTES', 20, 2, 0, 1, '', 0, 0),"
            "('B03', 'Jugo', 'BEBIDAS', 'FRIAS', 30, 0, 0, 3, '', 0, 0),"
            "('P01', 'Helado', 'POSTRES', 'FRIAS', 40, 4, 0, 1, 'HEL', 2, 0),"
            "('P02', 'Torta', 'POSTRES', '', 50, 0, 0, 2, '', 0, 0),"
            "('S01', 'Fresa', '', 'FRUTAS', 0, 0, 0, 1, 'HEL', 0, 2),"
            "('S02', 'Mango', '', 'FRUTAS', 0, 0, 0, 1, 'HEL', 0, 2),"
            "('S03', 'Chocolate', '', '', 0, 0, 0, 1, 'HEL', 0, 2)"));
    }
    ~FeriaFixture() { clearDrafts(); }

    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }
    QString alerta(const QString &mesapvn) {
        return scalar(
            QStringLiteral("SELECT alerta FROM mesaspv WHERE mesapvn = '%1'").arg(mesapvn));
    }
    // The fair tables marked as being occupied, in order.
    QStringList claimedTables() {
        QStringList codes;
        for (const QStringList &row : base.db.admin().rows(
                 QStringLiteral("SELECT mesapvn FROM mesaspv WHERE alerta = 4 ORDER BY mesapvn")))
            codes << row.first();
        return codes;
    }
    static void clearDrafts() {
        for (const QString &id : {kioskDraft(), kioskDraft(QStringLiteral("006")),
                                  QStringLiteral("F1"), QStringLiteral("F2")})
            PreferenceStore::instance().remove(QStringLiteral("draft_feria_") + id);
    }
    static Draft<CartItemFeria> storedDraft(const QString &id) {
        return await(DraftServiceFeria().loadDraft(id));
    }

    // Waits for the catalogue of `screen`, whose grids are then checked against the model rules.
    template<typename FairScreen>
    FairScreen &loaded(FairScreen *screen) {
        if (!QTest::qWaitFor([screen] { return FeriaCatalogueProbe::loaded(*screen); }, 20000))
            QTest::qFail("The fair catalogue did not load", __FILE__, __LINE__);
        for (int tab = 0; ProductGridModel *page = screen->page(tab); ++tab)
            new QAbstractItemModelTester(
                page, QAbstractItemModelTester::FailureReportingMode::QtTest, page);
        return *screen;
    }

    // The kiosk of `user`, home of this device, once its catalogue is in.
    KioskoFeriaScreen &openKiosk(const User &user = cajera()) {
        auto *kiosk = new KioskoFeriaScreen(shell, user);
        shell.navigator()->replaceAll(kiosk);
        return loaded(kiosk);
    }

    // The fair table `mesapvn` opened from a stand-in floor, once its catalogue is in.
    ProductsFeriaScreen &openTable(const QString &mesapvn) {
        shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Mesas")));
        auto *screen = new ProductsFeriaScreen(shell, mesapvn, cajera());
        shell.navigator()->push(screen);
        return loaded(screen);
    }

    // The fair review on top, once it is there.
    PreOrderFeriaScreen *review() {
        const auto top = [this] {
            return qobject_cast<PreOrderFeriaScreen *>(shell.navigator()->top());
        };
        return QTest::qWaitFor(top) ? top() : nullptr;
    }

    QStringList takeNotices() { return ::takeNotices(*shell.notices()); }
    // The notices, once one shows.
    QStringList awaitNotices() {
        if (!QTest::qWaitFor([this] { return shell.notices()->showing(); }))
            return {};
        return takeNotices();
    }
};

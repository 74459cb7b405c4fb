#pragma once

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/placeholder_screen.h"
#include "core/preference_store.h"
#include "screens/pre_order_screen_probe.h"
#include "screens/scripted_dialogs.h"
#include "services/draft_service.h"
#include "support/service_fixture.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QTest>

// A restaurant with table M1, a menu and an "EXTRAS" category (16 % general tax), the
// application shell, and once opened the order review of M1 over a stand-in for the floor. Hold it
// in a std::optional, emplaced in init() and reset in cleanup().
struct PreOrderFixture {
    ServiceFixture base;
    AppShell shell{homeRouting()};
    ScriptedDialogs dialogs{*shell.dialogs()};
    QPointer<PreOrderScreen> review;
    // Resumes with what the review was closed with.
    std::optional<QCoro::Task<QVariant>> closed;
    QHash<QString, Articulo> articles;

    static User waiter() { return {"002", "Carlos", "V2", "2", "Terraza", "0424"}; }
    static Person general() { return {"M1", "General"}; }

    PreOrderFixture() {
        exec(QStringLiteral(
            "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16, 8, 31, '2024-01-01');"
            "INSERT INTO mesaspv (mesapv, mesapvn) VALUES ('M1', 'M1');"
            "INSERT INTO grupos (codgru) VALUES ('PLATOS'), (' extras ');"
            "INSERT INTO articulos (codart, desart, preart1, iva, codgru) VALUES "
            "('A1', 'Pizza', 10.00, 2, 'PLATOS'), ('A2', 'Refresco', 2.50, 2, 'PLATOS'), "
            "('A3', 'Agua', 1.00, 6, 'PLATOS'), ('X1', 'Queso', 2.00, 2, ' extras '), "
            "('X2', 'Tocineta', 3.00, 2, ' extras ')"));
        for (const Categoria &category : await(base.service->getCategories()))
            for (const Articulo &articulo : category.articulos)
                articles.insert(articulo.codart, articulo);
        PreferenceStore::instance().remove(QStringLiteral("draft_M1"));
    }
    ~PreOrderFixture() { PreferenceStore::instance().remove(QStringLiteral("draft_M1")); }

    void exec(const QString &sql) { base.db.admin().exec(sql); }
    QString scalar(const QString &sql) { return base.db.admin().scalar(sql); }

    CartItem line(const QString &codart, int quantity,
                  const QString &personId = QStringLiteral("M1"), const QString &notes = {}) {
        return {.articulo = articles.value(codart),
                .quantity = quantity,
                .notes = notes,
                .esPrioridad = false,
                .personId = personId,
                .selectedFlavors = {}};
    }
    // A separate account of M1, as the catalogue makes it.
    Person separate(const QString &name) {
        return {await(base.service->createSplitAccountMesa(name, QStringLiteral("M1"))), name};
    }
    // The cart saved as M1's draft, as the catalogue leaves it.
    void saveDraft(const QList<CartItem> &cart, const QList<Person> &people) {
        await(DraftService().saveDraft(QStringLiteral("M1"), cart, std::nullopt, people));
    }
    bool hasDraft() { return await(DraftService().hasDraft(QStringLiteral("M1"))); }

    // Opens the review over the floor and waits for its extras.
    PreOrderScreen &open(const QList<CartItem> &cart, const QList<Person> &people,
                         const User &user = waiter()) {
        shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Mesas")));
        review = new PreOrderScreen(shell, {.mesapvn = QStringLiteral("M1"),
                                            .cart = cart,
                                            .people = people,
                                            .user = user,
                                            .deliveryInfo = std::nullopt,
                                            .newOrder = true,
                                            .observacion = {}});
        // Every change the cards' model makes in the test is checked against the model rules.
        new QAbstractItemModelTester(
            review->cards(), QAbstractItemModelTester::FailureReportingMode::QtTest, review);
        closed.emplace(shell.navigator()->push(review));
        if (!QTest::qWaitFor([this] { return PreOrderScreenProbe::extrasLoaded(*review); }))
            QTest::qFail("Los extras no cargaron", __FILE__, __LINE__);
        return *review;
    }
    const QList<ReviewLine> &lines() const { return PreOrderScreenProbe::lines(*review); }
    // The identity of the first line of `desart`.
    int lineId(const QString &desart) const {
        for (const ReviewLine &line : lines())
            if (line.item.articulo.desart == desart)
                return line.id;
        return 0;
    }
    QStringList takeNotices() { return ::takeNotices(*shell.notices()); }
};

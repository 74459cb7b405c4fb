// The fair catalogue of a table chosen on the floor, against the real database: the table is
// claimed while the screen sells on it and freed when the screen is left without sending, so a
// kiosk and a floor device never both sell on one fair table; the cart is the table's draft;
// a sent order closes the screen.

#include "models/mesa_pv.h"
#include "screens/feria_fixture.h"
#include "screens/mesas_screen/floor_destinations.h"
#include "support/admin_connection.h"

#include <QTest>

class TestProductsFeriaFlows : public QObject {
    Q_OBJECT

    std::optional<FeriaFixture> f;

    Navigator &navigator() { return *f->shell.navigator(); }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void theFloorOpensAFreeFairTableHere() {
        MesaPv mesa;
        mesa.mesapvn = QStringLiteral("F1");
        mesa.isFeria = true;
        std::unique_ptr<Screen> screen(
            mesaScreenFor(f->shell, mesa, FeriaFixture::cajera(), std::nullopt));
        QVERIFY(qobject_cast<ProductsFeriaScreen *>(screen.get()));
        QCOMPARE(screen->title(), QStringLiteral("Mesa Feria F1"));
        QTRY_VERIFY(qobject_cast<ProductsFeriaScreen *>(screen.get())->holdsTable());
        screen.reset();
        QTRY_COMPARE(f->alerta("F1"), QStringLiteral("1"));
    }

    // Opened: the table is taken, and a kiosk is handed another one. Left without sending: the
    // table is free again.
    void theTableIsClaimedWhileSellingOnIt() {
        ProductsFeriaScreen &screen = f->openTable(QStringLiteral("F1"));
        QTRY_VERIFY(screen.holdsTable());
        QVERIFY(!screen.assigningTable());
        QCOMPARE(f->claimedTables(), QStringList{"F1"});

        AppShell kioskDevice(homeRouting());
        auto *kiosk = new KioskoFeriaScreen(kioskDevice, FeriaFixture::cajera());
        kioskDevice.navigator()->replaceAll(kiosk);
        f->loaded(kiosk);
        kiosk->pressProduct(QStringLiteral("B01"));
        kiosk->checkout();
        QTRY_VERIFY(qobject_cast<PreOrderFeriaScreen *>(kioskDevice.navigator()->top()));
        QCOMPARE(kioskDevice.navigator()->top()->title(),
                 QStringLiteral("Confirmar Pedido - Mesa F2"));
        kioskDevice.navigator()->top()->back();
        QTRY_COMPARE(f->alerta("F2"), QStringLiteral("1"));

        screen.back();
        QTRY_COMPARE(f->alerta("F1"), QStringLiteral("1"));
        QVERIFY(f->claimedTables().isEmpty());
    }

    // The kiosk took the table first: this screen does not sell on it.
    void aTableTheKioskTookIsRefused_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("message");
        QTest::newRow("being occupied")
            << "UPDATE mesaspv SET alerta = 4 WHERE mesapvn = 'F1'"
            << "No se pudo abrir la mesa: La mesa F1 ya está siendo ocupada en otro dispositivo.";
        QTest::newRow("with an order")
            << "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('F1', 'FACTESPERA', 99)"
            << "No se pudo abrir la mesa: La mesa F1 ya tiene un pedido abierto.";
        QTest::newRow("hidden") << "UPDATE mesaspv SET statusm = 0 WHERE mesapvn = 'F1'"
                                << "No se pudo abrir la mesa: La mesa F1 no es una mesa de feria "
                                   "disponible.";
    }

    void aTableTheKioskTookIsRefused() {
        QFETCH(QString, state);
        QFETCH(QString, message);
        f->exec(state);
        const QString before = f->alerta("F1");
        navigator().replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Mesas")));
        QPointer screen =
            new ProductsFeriaScreen(f->shell, QStringLiteral("F1"), FeriaFixture::cajera());
        navigator().push(screen);
        QTRY_VERIFY(!screen);
        QCOMPARE(navigator().depth(), 1);
        QCOMPARE(f->awaitNotices(), QStringList{message});
        // Its mark stays: the kiosk's sale goes on.
        QCOMPARE(f->alerta("F1"), before);
    }

    // The kiosk and the floor ask for the same table at the same moment (a third connection
    // holds the tables until both wait): one of them gets it.
    void kioskAndFloorAtOnceNeverShareATable() {
        f->exec(QStringLiteral("DELETE FROM mesaspv WHERE mesapvn = 'F2'"));
        AppShell kioskDevice(homeRouting());
        auto *kiosk = new KioskoFeriaScreen(kioskDevice, FeriaFixture::cajera());
        kioskDevice.navigator()->replaceAll(kiosk);
        f->loaded(kiosk);
        kiosk->pressProduct(QStringLiteral("B01"));

        AdminConnection holder(f->base.db.name());
        holder.exec(QStringLiteral(
            "START TRANSACTION; SELECT mesapvn FROM mesaspv WHERE mesapvn = 'F1' FOR UPDATE"));
        kiosk->checkout();
        navigator().replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Mesas")));
        QPointer floor =
            new ProductsFeriaScreen(f->shell, QStringLiteral("F1"), FeriaFixture::cajera());
        navigator().push(floor);
        QTRY_COMPARE_WITH_TIMEOUT(f->base.db.lockWaits(), 2, 10000);
        holder.exec(QStringLiteral("COMMIT"));

        QTRY_VERIFY(!kiosk->assigningTable() ||
                    qobject_cast<PreOrderFeriaScreen *>(kioskDevice.navigator()->top()));
        QTRY_VERIFY(!floor || floor->holdsTable());
        const bool kioskSells =
            qobject_cast<PreOrderFeriaScreen *>(kioskDevice.navigator()->top()) != nullptr;
        const bool floorSells = floor && floor->holdsTable();
        QVERIFY2(kioskSells != floorSells, kioskSells ? "both sell on F1" : "nobody sells on F1");
        QCOMPARE(f->claimedTables(), QStringList{"F1"});
        kioskDevice.navigator()->replaceAll(new PlaceholderScreen(kioskDevice, "fin"));
    }

    // Going back from the review keeps this screen and its cart; a sent order clears the
    // table's draft and returns to the floor, the table keeping its order.
    void reviewAndSend() {
        ProductsFeriaScreen &screen = f->openTable(QStringLiteral("F1"));
        QTRY_VERIFY(screen.holdsTable());
        screen.pressProduct(QStringLiteral("B02"));
        QCOMPARE(screen.cart().first().item.personId, QStringLiteral("F1"));
        QTRY_COMPARE(f->storedDraft(QStringLiteral("F1")).cart.size(), 1);

        screen.checkout();
        screen.checkout();
        PreOrderFeriaScreen *review = f->review();
        QVERIFY(review);
        QCOMPARE(navigator().depth(), 3);
        review->back();
        QCOMPARE(navigator().top(), &screen);
        // The flow takes the review's result on the next turn of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(screen.cart().size(), 1);
        QCOMPARE(f->alerta("F1"), QStringLiteral("4")); // still this screen's

        QPointer guard(&screen);
        screen.checkout();
        review = f->review();
        QVERIFY(review);
        review->confirmOrder();
        QTRY_VERIFY(!guard);
        QCOMPARE(navigator().depth(), 1);
        QTRY_VERIFY(!PreferenceStore::instance().contains(QStringLiteral("draft_feria_F1")));
        QCOMPARE(f->scalar(QStringLiteral("SELECT CODCLI FROM maesfavea WHERE NROFAVE = "
                                          "'FACTESPERA'")),
                 QStringLiteral("F1"));
        // The order's table is not freed by leaving.
        QCOMPARE(f->alerta("F1"), QStringLiteral("4"));
    }

    // Each table keeps its own cart, which survives leaving the screen.
    void eachTableKeepsItsCart() {
        f->openTable(QStringLiteral("F1")).pressProduct(QStringLiteral("B01"));
        QTRY_COMPARE(f->storedDraft(QStringLiteral("F1")).cart.size(), 1);
        ProductsFeriaScreen &second = f->openTable(QStringLiteral("F2"));
        QVERIFY(second.cart().isEmpty());
        second.pressProduct(QStringLiteral("B02"));
        second.pressProduct(QStringLiteral("B02"));
        QTRY_COMPARE(f->storedDraft(QStringLiteral("F2")).cart.size(), 1);
        QTRY_COMPARE(f->alerta("F1"), QStringLiteral("1"));
        ProductsFeriaScreen &again = f->openTable(QStringLiteral("F1"));
        QTRY_COMPARE(again.cart().size(), 1);
        QCOMPARE(again.cart().first().item.articulo.codart, QStringLiteral("B01"));
    }
};

QTEST_MAIN(TestProductsFeriaFlows)
#include "tst_products_feria_flows.moc"

// The fair review's flows against the real database: what it shows, what sending writes, the
// customer it stores (or not), and sending while other devices, a failure or the local draft
// get in the way; releasing a fair table that was never sent clears its customer.

#include "screens/blocked_preferences.h"
#include "screens/feria_fixture.h"
#include "screens/pre_order_feria_screen/feria_review.h"
#include "screens/pre_order_feria_screen_probe.h"
#include "support/admin_connection.h"

#include <QTest>

using Rows = QList<QStringList>;

class TestPreOrderFeriaFlows : public QObject {
    Q_OBJECT

    std::optional<FeriaFixture> f;
    QPointer<PreOrderFeriaScreen> review;
    std::optional<QCoro::Task<QVariant>> closed; // resumes with what the review closed with
    QHash<QString, ArticuloFeria> articles;

    CartItemFeria line(const QString &codart, int quantity, const QString &priceType,
                       const QString &notes = {}) {
        const ArticuloFeria &articulo = articles[codart];
        return {.articulo = articulo,
                .quantity = quantity,
                .notes = notes,
                .personId = FeriaFixture::kioskDraft(),
                .priceType = priceType,
                .price = priceType == u"USD" ? articulo.precioFinalUsd : articulo.precioFinalBs,
                .selectedFlavors = {}};
    }
    // Two coffees sold in bolivars and an ice cream sold in dollars.
    QList<CartItemFeria> mixedCart() {
        return {
            line(QStringLiteral("B02"), 2, QStringLiteral("Bs")),
            line(QStringLiteral("P01"), 1, QStringLiteral("USD"), QStringLiteral("Sin sirope"))};
    }

    // The review of table F1 over a stand-in for the kiosk, as the kiosk opens it once it has
    // claimed the table.
    PreOrderFeriaScreen &open(const QList<CartItemFeria> &cart) {
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 4 WHERE mesapvn = 'F1'"));
        f->shell.navigator()->replaceAll(new PlaceholderScreen(f->shell, QStringLiteral("Kiosko")));
        review =
            new PreOrderFeriaScreen(f->shell, {QStringLiteral("F1"), FeriaFixture::cajera(), cart});
        closed.emplace(f->shell.navigator()->push(review));
        return *review;
    }
    void setCliente(const ClienteForm &cliente) {
        f->dialogs.answerNext<ClientEditorRequest>(cliente);
        QCoro::waitFor(PreOrderFeriaScreenProbe::editClient(*review));
    }
    void confirm() { QCoro::waitFor(PreOrderFeriaScreenProbe::confirmOrder(*review)); }
    QVariant closedWith() { return QCoro::waitFor(std::move(*closed)); }
    Rows rows(const QString &sql) { return f->base.db.admin().rows(sql); }
    Rows tableCustomer() {
        return rows(QStringLiteral(
            "SELECT NOMBRER, TELEFONOR, CEDULAR, alerta FROM mesaspv WHERE mesapvn = 'F1'"));
    }
    QString openAccounts() {
        return f->scalar(QStringLiteral(
            "SELECT COUNT(*) FROM maesfavea WHERE CODCLI = 'F1' AND NROFAVE = 'FACTESPERA'"));
    }

private slots:
    void init() {
        f.emplace();
        for (const CategoriaFeria &category : await(f->base.service->getCategoriasFeria()))
            for (const ArticuloFeria &articulo : category.articulos)
                articles.insert(articulo.codart, articulo);
    }
    void cleanup() {
        closed.reset();
        f.reset();
    }

    // Both totals cover every line, whatever currency it was sold in; a total of 0 is left out.
    void totalsAndLines() {
        PreOrderFeriaScreen &screen = open(mixedCart());
        QCOMPARE(screen.title(), QStringLiteral("Confirmar Pedido - Mesa F1"));
        QCOMPARE(screen.totalItems(), 3);
        QCOMPARE(screen.totalBs(), QStringLiteral("Bs. 80,00")); // 2 × 20 + 40
        QCOMPARE(screen.totalUsd(), QStringLiteral("$ 8.00"));   // 2 × 2 + 4
        const QList<FeriaReviewLine> lines = feriaReviewLines(mixedCart());
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].title, QStringLiteral("2x Café"));
        QCOMPARE(lines[0].notes, QString());
        QCOMPARE(lines[0].amount, QStringLiteral("$ 4.00"));
        QCOMPARE(lines[1].notes, QStringLiteral("Nota: Sin sirope"));
        QCOMPARE(screen.observacion(), QStringLiteral("Mesa Feria"));
        QCOMPARE(screen.customerTitle(), QStringLiteral("Asignar Cliente"));
        QCOMPARE(screen.customerSubtitle(), QStringLiteral("Opcional: busca o añade un cliente"));

        // Water has no dollar price: a cart of water alone has no dollar total.
        const FeriaReviewTotals water =
            feriaReviewTotals({line(QStringLiteral("B01"), 3, QStringLiteral("Bs"))});
        QCOMPARE(water.items, 3);
        QCOMPARE(water.bs, 3 * 11.6);
        QCOMPARE(water.usd, 0.0);
    }

    // The order reaches the table with the base prices, the observation (or "Mesa Feria"),
    // normal lines and the operator; the customer goes on the table and into `clientes`; the
    // table's draft goes and the review closes with "success".
    void sendingWritesTheOrder_data() {
        QTest::addColumn<QString>("observacion");
        QTest::addColumn<QString>("written");
        QTest::newRow("typed") << "Para llevar"
                               << "Para llevar";
        QTest::newRow("left empty") << ""
                                    << "Mesa Feria";
    }

    void sendingWritesTheOrder() {
        QFETCH(QString, observacion);
        QFETCH(QString, written);
        await(DraftServiceFeria().saveDraft(QStringLiteral("F1"), mixedCart()));
        PreOrderFeriaScreen &screen = open(mixedCart());
        setCliente(
            {QStringLiteral("Ana Pérez"), QStringLiteral("584141234567"), QStringLiteral("V123")});
        QCOMPARE(screen.customerTitle(), QStringLiteral("Ana Pérez"));
        QCOMPARE(screen.customerSubtitle(), QStringLiteral("Tel: +584141234567"));
        screen.setObservacion(observacion);
        confirm();

        QCOMPARE(closedWith(), QVariant(QStringLiteral("success")));
        QCOMPARE(f->takeNotices(),
                 QStringList{QStringLiteral("Comanda CMCM01 enviada con éxito.")});
        QCOMPARE(rows(QStringLiteral("SELECT OBSVEN, CODPER, TOTCANV FROM maesfavea WHERE CODCLI "
                                     "= 'F1' AND NROFAVE = 'FACTESPERA'")),
                 (Rows{{written, "005", "3"}}));
        QCOMPARE(rows(QStringLiteral("SELECT CODART, CANVEN, PREVEN, PREVENR, TIPVEND, DESSER FROM "
                                     "detafavea WHERE CODCLI = 'F1' AND NROFAVE = 'FACTESPERA' "
                                     "ORDER BY IDFAVE")),
                 (Rows{{"B02", "2", "20.00", "2.00", "1", ""},
                       {"P01", "1", "40.00", "4.00", "1", "Sin sirope"}}));
        QCOMPARE(tableCustomer(), (Rows{{"Ana Pérez", "584141234567", "V123", "4"}}));
        QCOMPARE(rows(QStringLiteral("SELECT codcli, nomcli, telcli FROM clientes")),
                 (Rows{{"V123", "Ana Pérez", "584141234567"}}));
        QVERIFY(FeriaFixture::storedDraft(QStringLiteral("F1")).cart.isEmpty());
        QCOMPARE(f->shell.navigator()->depth(), 1);
    }

    // What sending hands to the server: each line at the article's base prices, its tax type,
    // normal priority.
    void submissionUsesBasePrices() {
        articles[QStringLiteral("B01")].ivaType = 2;
        const FeriaSubmission submission = feriaSubmission(
            {line(QStringLiteral("B01"), 2, QStringLiteral("USD"), QStringLiteral("Frío"))},
            QStringLiteral("005"), QStringLiteral("F1"), QString());
        QCOMPARE(submission.items, (QList<PreOrderItem>{{.codart = QStringLiteral("B01"),
                                                         .canven = 2,
                                                         .preven = 10.0,
                                                         .prevenr = 0.0,
                                                         .ivaven = 2.0,
                                                         .iscven = 0.0,
                                                         .icui = false,
                                                         .desser = QStringLiteral("Frío"),
                                                         .tipvend = 1}}));
        QCOMPARE(submission.header.observacion, QStringLiteral("Mesa Feria"));
        QCOMPARE(submission.header.mtoefe, 20.0);
        QCOMPARE(submission.header.codper, QStringLiteral("005"));
    }

    // Only a customer with a name and a phone is stored; the order goes in every case.
    void customerStoredOnlyWithNameAndPhone_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("stored");
        QTest::newRow("name and phone") << "Luis"
                                        << "584241112233"
                                        << "Tel: +584241112233" << true;
        QTest::newRow("name without phone") << "Luis"
                                            << ""
                                            << "Sin teléfono: no se le podrá avisar" << false;
        QTest::newRow("phone without name") << ""
                                            << "584241112233"
                                            << "Opcional: busca o añade un cliente" << false;
    }

    void customerStoredOnlyWithNameAndPhone() {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QString, subtitle);
        QFETCH(bool, stored);
        PreOrderFeriaScreen &screen = open(mixedCart());
        setCliente({nombre, telefono, QString()});
        QCOMPARE(screen.customerSubtitle(), subtitle);
        confirm();
        QCOMPARE(closedWith(), QVariant(QStringLiteral("success")));
        QCOMPARE(openAccounts(), QStringLiteral("1"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM clientes")),
                 stored ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(tableCustomer().first().first(), stored ? nombre : QString());
    }

    // A dismissed sheet changes nothing.
    void dismissedSheetKeepsTheCustomer() {
        PreOrderFeriaScreen &screen = open(mixedCart());
        setCliente({QStringLiteral("Ana"), QStringLiteral("584141234567"), QString()});
        f->dialogs.dismissNext<ClientEditorRequest>();
        QCoro::waitFor(PreOrderFeriaScreenProbe::editClient(screen));
        QCOMPARE(f->dialogs.components.size(), 2);
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        QCOMPARE(screen.cliente(), (ClienteForm{"Ana", "584141234567", ""}));
    }

    // The order fails after the customer was put on the table: the red notice, the screen stays
    // as it was and can send again. Going back closes without a result, and the kiosk's release
    // of the table takes the customer off it too.
    void failedOrderThenBackReleasesTheCustomer() {
        QList<CartItemFeria> cart = mixedCart();
        cart[1].articulo.codart = QStringLiteral("ZZ");
        PreOrderFeriaScreen &screen = open(cart);
        setCliente({QStringLiteral("Ana"), QStringLiteral("584141234567"), QString()});
        confirm();
        QCOMPARE(f->takeNotices(),
                 QStringList{QStringLiteral("Error al confirmar la comanda: No se pudo crear la "
                                            "orden tras 1 intentos: Artículo ZZ no encontrado o "
                                            "no activo")});
        QVERIFY(!screen.sending());
        QVERIFY(screen.canGoBack());
        QCOMPARE(screen.cliente().nombre, QStringLiteral("Ana"));
        QCOMPARE(tableCustomer(), (Rows{{"Ana", "584141234567", "", "4"}}));
        QCOMPARE(openAccounts(), QStringLiteral("0"));

        screen.back();
        QCOMPARE(closedWith(), QVariant());
        await(f->base.service->liberarQrMesa(QStringLiteral("F1")));
        QCOMPARE(tableCustomer(), (Rows{{"", "", "", "1"}}));
    }

    // Releasing a table clears the customer only of a fair table that has no order: a table
    // whose order waits to be collected keeps the customer its pick-up notice goes to.
    void releasingKeepsTheCustomerOfAnOrder_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<bool>("ordered");
        QTest::addColumn<QString>("left");
        QTest::newRow("fair table without order") << "F2" << false << "";
        QTest::newRow("fair table with its order") << "F2" << true << "Ana";
        QTest::newRow("table of the fair's location") << "M2" << false << "";
        QTest::newRow("ordinary table") << "M1" << false << "Ana";
    }

    void releasingKeepsTheCustomerOfAnOrder() {
        QFETCH(QString, mesapvn);
        QFETCH(bool, ordered);
        QFETCH(QString, left);
        f->exec(
            QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn, tipomesa, ubicamesa) VALUES "
                           "('M2', 'M2', 1, 'FERIA');"
                           "UPDATE mesaspv SET NOMBRER = 'Ana', TELEFONOR = '58414', alerta = 4"));
        if (ordered)
            f->exec(QStringLiteral("INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('%1', "
                                   "'FACTESPERA', 99)")
                        .arg(mesapvn));
        await(f->base.service->liberarQrMesa(mesapvn));
        QCOMPARE(rows(QStringLiteral("SELECT NOMBRER, alerta, RESERVA FROM mesaspv WHERE mesapvn = "
                                     "'%1'")
                          .arg(mesapvn)),
                 (Rows{{left, "1", "9"}}));
    }

    // While the order is on its way back does nothing, nor does a second press; then the one
    // order is there and the review closes with "success".
    void backAndSecondPressWhileSending() {
        PreOrderFeriaScreen &screen = open(mixedCart());
        AdminConnection other(f->base.db.name());
        other.exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = 'F1' FOR UPDATE"));
        auto sending = PreOrderFeriaScreenProbe::confirmOrder(screen);
        QTRY_VERIFY_WITH_TIMEOUT(f->base.db.lockWaits() > 0, 10000);
        QVERIFY(screen.sending());
        QVERIFY(!screen.canGoBack());
        screen.back();
        screen.confirmOrder();
        // The customer cannot change while its order is written.
        QCoro::waitFor(PreOrderFeriaScreenProbe::editClient(screen));
        QVERIFY(f->dialogs.components.isEmpty());
        QCOMPARE(f->shell.navigator()->top(), review.data());
        other.exec(QStringLiteral("COMMIT"));
        QCoro::waitFor(sending);

        QCOMPARE(closedWith(), QVariant(QStringLiteral("success")));
        QCOMPARE(openAccounts(), QStringLiteral("1"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("1"));
    }

    // The order is committed but the draft cannot be cleared: still "success", with a warning
    // of its own.
    void draftThatCannotBeClearedIsAWarning() {
        await(DraftServiceFeria().saveDraft(QStringLiteral("F1"), mixedCart()));
        open(mixedCart());
        {
            const BlockedPreferences blocked;
            confirm();
        }
        QCOMPARE(closedWith(), QVariant(QStringLiteral("success")));
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.first(), QStringLiteral("Comanda CMCM01 enviada con éxito."));
        QVERIFY2(notices.last().startsWith(QStringLiteral(
                     "⚠️ La comanda CMCM01 se envió, pero no se pudo borrar el borrador: ")),
                 qPrintable(notices.last()));
        QCOMPARE(openAccounts(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestPreOrderFeriaFlows)
#include "tst_pre_order_feria_flows.moc"

// The order review's flows against the real database, with the user's dialog answers scripted:
// sending diner by diner, what stays and what goes, quantities, notes and extras, and sending
// while other devices, the floor's cleanup or the local draft get in the way.

#include "app/dialog_requests.h"
#include "core/money.h"
#include "screens/blocked_preferences.h"
#include "screens/pre_order_fixture.h"
#include "screens/pre_order_screen/pre_order_submission.h"
#include "support/admin_connection.h"

#include <QTest>

namespace {
QStringList quantitiesOf(const QList<CartItem> &items) {
    QStringList shown;
    for (const CartItem &item : items)
        shown << QStringLiteral("%1 x%2 %3 [%4]")
                     .arg(item.articulo.desart)
                     .arg(item.quantity)
                     .arg(item.notes, item.personId);
    return shown;
}

QStringList quantitiesOf(const QList<ReviewLine> &lines) {
    QList<CartItem> items;
    for (const ReviewLine &line : lines)
        items << line.item;
    return quantitiesOf(items);
}
} // namespace

class TestPreOrderFlows : public QObject {
    Q_OBJECT

    std::optional<PreOrderFixture> f;

    Navigator &navigator() { return *f->shell.navigator(); }
    PreOrderScreen &review() { return *f->review; }
    void submit(const QString &personId) {
        QCoro::waitFor(PreOrderScreenProbe::submit(review(), personId));
    }
    // Runs the edit dialog of a line to its end with the answers scripted before.
    void edit(int lineId) { QCoro::waitFor(PreOrderScreenProbe::edit(review(), lineId)); }
    void changeQuantity(int lineId, int delta) {
        QCoro::waitFor(PreOrderScreenProbe::changeQuantity(review(), lineId, delta));
    }
    QString openAccount(const QString &code) {
        return f->scalar(QStringLiteral("SELECT CONCAT_WS('|', MTOEFE, TOTCANV) FROM maesfavea "
                                        "WHERE CODCLI = '%1' AND NROFAVE = 'FACTESPERA'")
                             .arg(code));
    }
    // Holds table M1's row from another device, so a send to M1 waits for it.
    void holdTable(AdminConnection &other) {
        other.exec(QStringLiteral(
            "START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = 'M1' FOR UPDATE"));
    }
    ReviewHandBack handBack() {
        return QCoro::waitFor(std::move(*f->closed)).value<ReviewHandBack>();
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    // A separate diner is sent first: the others' lines stay, the draft goes, the review stays.
    // The last diner sent returns to the floor. The amounts handed over agree with what the
    // server writes.
    void sendingDinerByDiner() {
        const Person ana = f->separate(QStringLiteral("Ana"));
        const QList<CartItem> cart = {f->line(QStringLiteral("A1"), 2),
                                      f->line(QStringLiteral("A3"), 1, ana.id),
                                      f->line(QStringLiteral("A2"), 1)};
        f->saveDraft(cart, {PreOrderFixture::general(), ana});
        f->open(cart, {PreOrderFixture::general(), ana});

        submit(ana.id);
        QCOMPARE(f->takeNotices(),
                 QStringList{QStringLiteral("✅ Orden de Ana enviada. Seguimiento: CMCM01")});
        QCOMPARE(quantitiesOf(f->lines()), (QStringList{"Pizza x2  [M1]", "Refresco x1  [M1]"}));
        QVERIFY(!f->hasDraft());
        QCOMPARE(navigator().top(), f->review.data());
        QCOMPARE(openAccount(ana.id), QStringLiteral("1.00|1"));

        const DinerSubmission general =
            dinerSubmission({f->line(QStringLiteral("A1"), 2), f->line(QStringLiteral("A2"), 1)},
                            QStringLiteral("002"), QStringLiteral("M1"), {}, IvaRates{16, 8, 31});
        submit(QStringLiteral("M1"));
        QCOMPARE(navigator().depth(), 1);
        QTRY_VERIFY(!f->review);
        // 2 × 10 + 2.50, 16 % on top; the header handed over said the same.
        QCOMPARE(openAccount(QStringLiteral("M1")), QStringLiteral("26.10|3"));
        QCOMPARE(formatBs(general.header.mtoefe), formatBs(26.10));
        QCOMPARE(general.header.ivatotvg, 3.6);
    }

    // A send the server refuses: the red notice, and every line and the draft stay.
    void failedSendKeepsLinesAndDraft() {
        CartItem unknown = f->line(QStringLiteral("A1"), 1);
        unknown.articulo.codart = QStringLiteral("ZZ");
        const QList<CartItem> cart = {unknown, f->line(QStringLiteral("A2"), 2)};
        f->saveDraft(cart, {PreOrderFixture::general()});
        f->open(cart, {PreOrderFixture::general()});
        submit(QStringLiteral("M1"));
        QCOMPARE(f->takeNotices(),
                 QStringList{QStringLiteral("❌ Error al enviar orden de General: Exception: No se "
                                            "pudo crear la orden tras 1 intentos: Artículo ZZ no "
                                            "encontrado o no activo")});
        QCOMPARE(f->lines().size(), 2);
        QVERIFY(f->hasDraft());
        QVERIFY(review().canGoBack());
        QVERIFY(!review().cards()->cards().first().sending);
        QCOMPARE(f->scalar(QStringLiteral("SELECT COUNT(*) FROM maesfavea")), QStringLiteral("0"));
    }

    void typedQuantity_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("not a number keeps the old one") << "abc" << 2;
        QTest::newRow("too many") << "5000" << 999;
        QTest::newRow("none") << "0" << 1;
        QTest::newRow("with spaces") << " 7 " << 7;
    }

    void typedQuantity() {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        f->open({f->line(QStringLiteral("A1"), 2)}, {PreOrderFixture::general()});
        f->dialogs.answerNext<EditLineRequest>(
            {.cantidad = typed, .notas = QStringLiteral("Sin cebolla"), .prioridad = true});
        edit(f->lineId(QStringLiteral("Pizza")));
        const EditLineRequest asked = f->dialogs.shown<EditLineRequest>();
        QCOMPARE(asked.title, QStringLiteral("Modificar \"Pizza\""));
        QCOMPARE(asked.cantidad, 2);
        const CartItem &item = f->lines().first().item;
        QCOMPARE(item.quantity, stored);
        QCOMPARE(item.notes, QStringLiteral("Sin cebolla"));
        QVERIFY(item.esPrioridad);
    }

    // An extra joins its main line's notes; "Guardar" afterwards keeps that; the extra's own
    // minus and plus work, and removing it takes it out of the notes again.
    void extraNotesAndQuantities_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("withExtra");
        QTest::newRow("no notes") << ""
                                  << "Extra: Queso";
        QTest::newRow("notes") << "Sin sal"
                               << "Sin sal. Extra: Queso";
    }

    void extraNotesAndQuantities() {
        QFETCH(QString, notes);
        QFETCH(QString, withExtra);
        f->open({f->line(QStringLiteral("A1"), 1, QStringLiteral("M1"), notes)},
                {PreOrderFixture::general()});
        auto editing = PreOrderScreenProbe::edit(review(), f->lineId(QStringLiteral("Pizza")));
        QPointer dialog = f->dialogs.last;
        QVERIFY(dialog);
        f->dialogs.answerNext<ExtraChoiceRequest>(QStringLiteral("X1"));
        dialog->answer(QVariant::fromValue(
            EditLineAnswer{.cantidad = QStringLiteral("1"), .notas = notes, .addExtra = true}));
        QTRY_COMPARE(f->lines().size(), 2);
        QCOMPARE(f->takeNotices(), QStringList{QStringLiteral("\"Queso\" añadido a Pizza.")});
        // The dialog's note field now names the extra: "Guardar" writes what it shows.
        const LineEditState *state = PreOrderScreenProbe::editor(review());
        QCOMPARE(state->notes(), withExtra);
        dialog->answer(QVariant::fromValue(
            EditLineAnswer{.cantidad = QStringLiteral("1"), .notas = state->notes()}));
        QCoro::waitFor(editing);
        QCOMPARE(quantitiesOf(f->lines()),
                 (QStringList{QStringLiteral("Pizza x1 %1 [M1]").arg(withExtra),
                              QStringLiteral("Queso x1 Extra para: Pizza [M1]")}));
        QCOMPARE(review().cards()->cards().first().summary,
                 QStringLiteral("2 ítems • Total: Bs 13,92"));

        const int queso = f->lineId(QStringLiteral("Queso"));
        changeQuantity(queso, +1);
        QCOMPARE(f->lines().last().item.quantity, 2);
        changeQuantity(queso, -1);
        changeQuantity(queso, -1);
        QCOMPARE(quantitiesOf(f->lines()),
                 (QStringList{QStringLiteral("Pizza x1 %1 [M1]").arg(notes)}));
    }

    // A main line leaves only with its extras, and the question says so.
    void removingAMainLineTakesItsExtras() {
        f->open({f->line(QStringLiteral("A1"), 1),
                 f->line(QStringLiteral("X1"), 1, QStringLiteral("M1"),
                         QStringLiteral("Extra para: Pizza")),
                 f->line(QStringLiteral("A2"), 1)},
                {PreOrderFixture::general()});
        const int pizza = f->lineId(QStringLiteral("Pizza"));
        f->dialogs.dismissNext<ConfirmRequest>();
        changeQuantity(pizza, -1);
        QCOMPARE(f->dialogs.shown<ConfirmRequest>().message,
                 QStringLiteral("¿Quitar \"Pizza\"? También se quitarán sus extras: Queso."));
        QCOMPARE(f->lines().size(), 3);

        f->dialogs.answerNext<ConfirmRequest>(true);
        changeQuantity(pizza, -1);
        QCOMPARE(quantitiesOf(f->lines()), QStringList{"Refresco x1  [M1]"});
        // A line without extras goes at once; the last one leaves an empty review.
        changeQuantity(f->lineId(QStringLiteral("Refresco")), -1);
        QVERIFY(!review().hasLines());
        QCOMPARE(f->dialogs.components.size(), 2);
    }

    // Back while a diner is being sent does nothing, nor does a second tap on its button;
    // afterwards back hands over only what was not sent.
    void backIsHeldWhileSending() {
        const Person ana = f->separate(QStringLiteral("Ana"));
        f->open({f->line(QStringLiteral("A1"), 1), f->line(QStringLiteral("A2"), 3, ana.id)},
                {PreOrderFixture::general(), ana});
        AdminConnection other(f->base.db.name());
        holdTable(other);
        auto sending = PreOrderScreenProbe::submit(review(), QStringLiteral("M1"));
        QTRY_VERIFY_WITH_TIMEOUT(f->base.db.lockWaits() > 0, 10000);
        QVERIFY(!review().canGoBack());
        review().back();
        review().send(QStringLiteral("M1"));
        QCOMPARE(navigator().top(), f->review.data());
        other.exec(QStringLiteral("COMMIT"));
        QCoro::waitFor(sending);

        QVERIFY(review().canGoBack());
        review().back();
        const ReviewHandBack back = handBack();
        QCOMPARE(quantitiesOf(back.cart),
                 QStringList{QStringLiteral("Refresco x3  [%1]").arg(ana.id)});
        QCOMPARE(back.people, (QList<Person>{PreOrderFixture::general(), ana}));
        QCOMPARE(f->scalar(QStringLiteral("SELECT nrofvcm FROM numeros")), QStringLiteral("1"));
    }

    // The order is committed but the draft cannot be cleared: a warning of its own, the lines
    // are gone and nothing offers to send them again.
    void draftThatCannotBeClearedIsAWarning() {
        const QList<CartItem> cart = {f->line(QStringLiteral("A1"), 1)};
        f->saveDraft(cart, {PreOrderFixture::general()});
        f->open(cart, {PreOrderFixture::general()});
        {
            const BlockedPreferences blocked;
            submit(QStringLiteral("M1"));
        }
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 2);
        QCOMPARE(notices.first(),
                 QStringLiteral("✅ Orden de General enviada. Seguimiento: CMCM01"));
        QVERIFY2(
            notices.last().startsWith(QStringLiteral(
                "⚠️ La orden de General se envió, pero no se pudo borrar el borrador de la "
                "mesa: ")),
            qPrintable(notices.last()));
        QCOMPARE(navigator().depth(), 1);
        QCOMPARE(openAccount(QStringLiteral("M1")), QStringLiteral("11.60|1"));
    }

    // While a diner is being sent its lines and its edit dialog are locked; another diner's
    // lines change freely, and what was added meanwhile stays after the send.
    void editsDuringASend() {
        const Person ana = f->separate(QStringLiteral("Ana"));
        f->open({f->line(QStringLiteral("A1"), 1), f->line(QStringLiteral("A2"), 1, ana.id)},
                {PreOrderFixture::general(), ana});
        const int pizza = f->lineId(QStringLiteral("Pizza"));
        const int refresco = f->lineId(QStringLiteral("Refresco"));
        AdminConnection other(f->base.db.name());
        holdTable(other);
        auto sending = PreOrderScreenProbe::submit(review(), QStringLiteral("M1"));
        QTRY_VERIFY_WITH_TIMEOUT(f->base.db.lockWaits() > 0, 10000);

        changeQuantity(pizza, +1);

        // Ana's lines change freely: an extra is added and saved.
        auto anaEdit = PreOrderScreenProbe::edit(review(), refresco);
        QPointer anaDialog = f->dialogs.last;
        f->dialogs.answerNext<ExtraChoiceRequest>(QStringLiteral("X2"));
        anaDialog->answer(
            QVariant::fromValue(EditLineAnswer{.cantidad = QStringLiteral("1"), .addExtra = true}));
        QTRY_COMPARE(f->lines().size(), 3);
        anaDialog->answer(QVariant::fromValue(
            EditLineAnswer{.cantidad = QStringLiteral("1"),
                           .notas = PreOrderScreenProbe::editor(review())->notes()}));
        QCoro::waitFor(anaEdit);

        // General's dialog opens locked, and its "Guardar" changes nothing.
        auto editing = PreOrderScreenProbe::edit(review(), pizza);
        QPointer generalDialog = f->dialogs.last;
        QVERIFY(PreOrderScreenProbe::editor(review())->locked());
        generalDialog->answer(QVariant::fromValue(EditLineAnswer{.cantidad = QStringLiteral("5")}));
        QCoreApplication::processEvents(); // the queued answer reaches the flow
        QVERIFY(generalDialog);
        QCOMPARE(f->lines().first().item.quantity, 1);

        other.exec(QStringLiteral("COMMIT"));
        QCoro::waitFor(sending);
        QCoro::waitFor(editing); // its line went: the dialog closed
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        QCOMPARE(
            quantitiesOf(f->lines()),
            (QStringList{QStringLiteral("Refresco x1 Extra: Tocineta [%1]").arg(ana.id),
                         QStringLiteral("Tocineta x1 Extra para: Refresco [%1]").arg(ana.id)}));
        QCOMPARE(openAccount(QStringLiteral("M1")), QStringLiteral("11.60|1"));
    }

    // The floor removed a separate account's ghost table before its first order: sending makes
    // it again under the same name, and the diner follows the new account.
    void expiredSeparateAccountIsMadeAgain() {
        const Person ana = f->separate(QStringLiteral("Ana"));
        const Person luis = f->separate(QStringLiteral("Luis"));
        f->exec(QStringLiteral("UPDATE mesaspv SET created_at = NOW() - INTERVAL 30 MINUTE WHERE "
                               "mesapvn = '%1'")
                    .arg(ana.id));
        await(f->base.service->cleanupInactiveGhostTables());
        f->open(
            {f->line(QStringLiteral("A1"), 1, ana.id), f->line(QStringLiteral("A2"), 1, luis.id)},
            {PreOrderFixture::general(), ana, luis});
        submit(ana.id);
        QCOMPARE(f->takeNotices(),
                 QStringList{QStringLiteral("✅ Orden de Ana enviada. Seguimiento: CMCM01")});
        QCOMPARE(f->scalar(QStringLiteral("SELECT permesapv FROM mesaspv WHERE mesapvn = 'M1-3'")),
                 QStringLiteral("Ana"));
        QCOMPARE(openAccount(QStringLiteral("M1-3")), QStringLiteral("11.60|1"));
        QCOMPARE(PreOrderScreenProbe::people(review()),
                 (QList<Person>{PreOrderFixture::general(), {"M1-3", "Ana"}, luis}));
    }
};

QTEST_MAIN(TestPreOrderFlows)
#include "tst_pre_order_flows.moc"

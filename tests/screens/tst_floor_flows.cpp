// The table floor's flows against the real database, with the user's dialog answers scripted:
// opening a table (delivery details, drafts, reservations, alerts) and the header's and the
// menu's tools (alert center, linking and releasing tables, profile, logout, other screens).

#include "app/dialog_requests.h"
#include "app/theme.h"
#include "screens/floor_fixture.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/alert_list_model.h"
#include "screens/mesas_screen/floor_dialogs.h"
#include "screens/products_screen/products_screen.h"
#include "services/draft_service.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// Runs the table floor's flows end to end against a real database, with dialog answers queued on
// the fixture before each flow starts. Each test adds tables and related rows through the fixture
// and opens the floor. It then starts a flow as a coroutine, either by tapping a table (tap) or by
// choosing a menu entry (menu), and checks notices, database rows, the dialog requests shown and
// the navigator stack. A flow that opens a screen finishes only after that screen is popped, so
// such tests keep the task, pop, and then wait for isReady. Drafts live in PreferenceStore,
// outside the fixture.
class TestFloorFlows : public QObject {
    Q_OBJECT

    std::optional<FloorFixture> f;

    // Removes the draft_D1 and draft_A1 preference keys, the only drafts these tests create.
    // PreferenceStore outlives the fixture, so this runs both before and after each test and a
    // failed test cannot leave a draft for the next one.
    void clearDrafts() {
        for (const char *code : {"D1", "A1"})
            PreferenceStore::instance().remove(QStringLiteral("draft_") + QLatin1String(code));
    }
    // Blocks on the DraftService coroutine so the answer can be used in a plain check.
    bool hasDraft(const QString &code) { return await(DraftService().hasDraft(code)); }
    Navigator &navigator() { return *f->shell.navigator(); }
    // The table's screen the flow opened, or null.
    Screen *openedScreen() { return navigator().depth() > 1 ? navigator().top() : nullptr; }
    // The catalogue the flow opened, or null.
    ProductsScreen *openedCatalogue() { return qobject_cast<ProductsScreen *>(openedScreen()); }
    // Starts the same navigation a tap on the table's card starts. The caller either waits for it
    // or keeps it until a pushed screen is popped. code must name a table the fixture holds,
    // because f->mesa(code) is dereferenced.
    QCoro::Task<> tap(const QString &code) {
        return MesasScreenProbe::navigateToMesa(*f->floor, *f->mesa(code));
    }
    // Runs the floor's handler for a menu action as a coroutine, in the same way tap runs a
    // table's.
    QCoro::Task<> menu(MenuPrincipalAcciones action) {
        return MesasScreenProbe::menuAction(*f->floor, action);
    }
    // Fails every update of the table row `code`.
    void failUpdatesOf(const QString &code) {
        // Adds a trigger that raises SQLSTATE 45000 on any update of that one row. Updates of
        // other rows still succeed, so a flow fails exactly at the step that writes this table.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON mesaspv FOR EACH ROW "
                               "IF OLD.mesapvn = '%1' THEN SIGNAL SQLSTATE '45000' SET "
                               "MESSAGE_TEXT = 'mesa bloqueada'; END IF")
                    .arg(code));
    }
    // Reads alerta straight from the database, not from the floor's state, so it shows what the
    // flow actually wrote.
    QString alerta(const QString &code) {
        return f->scalar(
            QStringLiteral("SELECT alerta FROM mesaspv WHERE mesapvn = '%1'").arg(code));
    }
    // Valid only while the alert center is the latest dialog request, since it reads the last
    // request as an AlertCenterRequest.
    AlertListModel *alertRows() { return f->dialogs.last->contentAs<AlertCenterRequest>().alerts; }
    // A failing QVERIFY here returns only from this helper. The test is still marked failed.
    void answerLast(const QVariant &answer) {
        QVERIFY(f->dialogs.last);
        f->dialogs.last->answer(answer);
    }
    // The answer the alert center receives for opening a table: an AlertAction with openTable set.
    // discardAlert below leaves openTable unset, which discards the table's alerts.
    static QVariant openTable(const char *code) {
        return QVariant::fromValue(AlertAction{.mesapvn = QLatin1String(code), .openTable = true});
    }
    static QVariant discardAlert(const char *code) {
        return QVariant::fromValue(AlertAction{.mesapvn = QLatin1String(code)});
    }

private slots:
    // Drafts are cleared after the fixture exists so each test starts with none.
    void init() {
        f.emplace();
        clearDrafts();
    }
    void cleanup() {
        f.reset();
        clearDrafts();
    }

    // Opening a table

    void freeDeliveryTableAsksForTheCustomerFirst() {
        // D1 gets tipomesa 2, the kind for which this flow asks for delivery details before
        // opening.
        f->addTable(QStringLiteral("D1"), QStringLiteral("tipomesa"), QStringLiteral("2"));
        f->open();

        // Dismissing the delivery dialog cancels the open: the floor stays alone on the stack and
        // no draft is written.
        f->dialogs.dismissNext<DeliveryInfoRequest>(); // Cancelar
        QCoro::waitFor(tap(QStringLiteral("D1")));
        QCOMPARE(navigator().depth(), 1);
        QVERIFY(!hasDraft(QStringLiteral("D1")));

        // The answers are padded with spaces. The expected text below shows each field trimmed and
        // joined as labelled lines, e.g. " Juan " becomes "Nombre: Juan".
        f->dialogs.answerNext<DeliveryInfoRequest>(
            {.nombre = " Juan ", .direccion = "Calle 1 ", .telefono = " 0414"});
        // Kept rather than awaited, because the flow only finishes once the table's screen is
        // popped.
        auto flow = tap(QStringLiteral("D1"));
        QTRY_VERIFY(openedScreen());
        const QString text = QStringLiteral("Nombre: Juan\nDireccion: Calle 1\nTeléfono: 0414");
        QCOMPARE(openedScreen()->title(), QStringLiteral("Mesa D1"));
        QCOMPARE(openedCatalogue()->deliveryInfo(), text); // the catalogue gets the delivery data
        // The same text is saved in the draft, so opening D1 again can hand it back.
        QCOMPARE(await(DraftService().loadDraft(QStringLiteral("D1"))).deliveryInfo, text);
        // The floor reloads meanwhile: the card shows the draft and the customer.
        QTRY_COMPARE(f->state().draftCustomerNames.value(QStringLiteral("D1")),
                     QStringLiteral("Juan"));
        // D1 is the only table, so it is the first card.
        const MesaCardData card = f->floor->mesas()->cards().first();
        QVERIFY(card.hasDraft);
        QCOMPARE(card.detail, MesaCardData::customer);
        QCOMPARE(card.detailLines, QStringList{"Juan"});

        // Popping resumes the flow, which ends with the floor back on top.
        navigator().pop();
        QTRY_VERIFY(flow.isReady());
        QCOMPARE(navigator().top(), f->floor.data());
    }

    // Columns: whether a draft exists, the choice answered (a string; "" for Cancelar; an invalid
    // QVariant for a dismissed dialog), whether the table's screen opens, and whether the draft
    // remains. For example, "Limpiar Pedido" deletes the draft, does not open, and shows a notice.
    void openTableWithDraftOffersToContinueOrClear_data() {
        QTest::addColumn<bool>("drafted");
        QTest::addColumn<QVariant>("choice");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("keepsDraft");
        QTest::newRow("Continuar Pedido") << true << QVariant("continuar") << true << true;
        QTest::newRow("Limpiar Pedido") << true << QVariant("limpiar") << false << false;
        QTest::newRow("Cancelar") << true << QVariant("") << false << true;
        QTest::newRow("dismissed") << true << QVariant() << false << true;
        QTest::newRow("without a draft") << false << QVariant() << true << false;
    }

    void openTableWithDraftOffersToContinueOrClear() {
        QFETCH(bool, drafted);
        QFETCH(QVariant, choice);
        QFETCH(bool, opens);
        QFETCH(bool, keepsDraft);
        f->addTable(QStringLiteral("A1"), QStringLiteral("tipomesa"), QStringLiteral("3"));
        // The draft is saved before the floor opens, so the floor sees it on its first load.
        if (drafted)
            await(
                DraftService().saveDraft(QStringLiteral("A1"), {}, QStringLiteral("Nombre: Rosa")));
        f->open();
        // An invalid choice means the dialog is dismissed. Without a draft nothing is queued, and
        // scriptDone below confirms every queued answer was used.
        if (drafted && choice.isValid())
            f->dialogs.answerNext<ChoiceRequest>(choice.toString());
        else if (drafted)
            f->dialogs.dismissNext<ChoiceRequest>();

        auto flow = tap(QStringLiteral("A1"));
        if (opens) {
            QTRY_VERIFY(openedScreen());
            QCOMPARE(openedScreen()->title(), QStringLiteral("Mesa A1"));
            // The catalogue takes the delivery data from the draft it continues.
            QTRY_COMPARE(openedCatalogue()->deliveryInfo(),
                         drafted ? std::optional(QStringLiteral("Nombre: Rosa")) : std::nullopt);
            navigator().pop();
        }
        QTRY_VERIFY(flow.isReady());
        QVERIFY(f->dialogs.scriptDone());
        QCOMPARE(hasDraft(QStringLiteral("A1")), keepsDraft);
        if (drafted) {
            // The three options are checked in order, along with the title naming the table.
            const auto asked = f->dialogs.shown<ChoiceRequest>();
            QCOMPARE(asked.title, QStringLiteral("Pedido en progreso para A1"));
            QStringList options;
            for (const ChoiceOption &option : asked.options)
                options << option.text;
            QCOMPARE(options, (QStringList{"Continuar Pedido", "Limpiar Pedido", "Cancelar"}));
        }
        // Only "limpiar" reports the cleared order, and the floor's reloaded state then drops A1
        // from the customer names of drafts.
        if (choice == QVariant("limpiar")) {
            QCOMPARE(f->takeNotices(), QStringList{"Pedido limpiado para A1"});
            QTRY_VERIFY(!f->state().draftCustomerNames.contains(QStringLiteral("A1")));
        }
    }

    void reservedTableIsActivatedBeforeItOpens() {
        f->addTable(QStringLiteral("R1"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Luisa"));
        f->open();

        // Answering No leaves the reservation untouched: its estado stays 'activa' and nothing
        // opens.
        f->dialogs.dismissNext<ConfirmRequest>(); // No
        QCoro::waitFor(tap(QStringLiteral("R1")));
        const auto asked = f->dialogs.shown<ConfirmRequest>();
        QCOMPARE(asked.title, QStringLiteral("Confirmar Activación"));
        QCOMPARE(asked.message,
                 QStringLiteral("¿Deseas activar la reserva para Luisa y ocupar la mesa?"));
        QCOMPARE(asked.cancelText, QStringLiteral("No"));
        QCOMPARE(asked.confirmText, QStringLiteral("Sí, Activar"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT estado FROM reserva")), QStringLiteral("activa"));

        // Confirming marks the reservation completada, shows a success notice and sets the floor's
        // copy of R1 to reserva 1, but this tap does not open the table.
        f->dialogs.answerNext<ConfirmRequest>(true);
        QCoro::waitFor(tap(QStringLiteral("R1")));
        QCOMPARE(f->scalar(QStringLiteral("SELECT estado FROM reserva")),
                 QStringLiteral("completada"));
        QCOMPARE(f->shell.notices()->color(), palette::success);
        QCOMPARE(f->takeNotices(), QStringList{"Reserva activada para R1"});
        QCOMPARE(navigator().depth(), 1); // this tap only activates
        QCOMPARE(f->mesa(QStringLiteral("R1"))->reserva, 1);

        // A second tap on the now-active table opens its screen.
        auto second = tap(QStringLiteral("R1"));
        QTRY_VERIFY(openedScreen());
        QCOMPARE(openedScreen()->title(), QStringLiteral("Mesa R1"));
        navigator().pop();
        QTRY_VERIFY(second.isReady());
    }

    void failedReservationActivationIsReported() {
        f->addTable(QStringLiteral("R1"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Luisa"));
        f->open();
        // Every update of reserva fails, so confirming the activation reaches the error path.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON reserva FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'reserva bloqueada'"));
        f->dialogs.answerNext<ConfirmRequest>(true);
        QCoro::waitFor(tap(QStringLiteral("R1")));
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        // Checked with startsWith because the database's own message follows the nested
        // "Exception: " prefixes. The floor stays alone on the stack.
        QVERIFY2(
            notices.first().startsWith(QStringLiteral(
                "Error al activar reserva: Exception: Error al activar la reserva: Exception: ")),
            qPrintable(notices.first()));
        QCOMPARE(navigator().depth(), 1);
    }

    // columns and values go to addTable, and occupied adds an open account. screen is the expected
    // title, and alertaWhileOpen is the alerta the database holds while that screen is open. For
    // example, "free fair, QR" starts at alerta 5 with tipomesa 8, opens "Mesa Feria M1" and holds
    // alerta 4, the fair catalogue's claim.
    void alertIsClearedBeforeTheTableOpens_data() {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("values");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<QString>("screen");
        // The fair catalogue then claims its table for the sale: "being occupied".
        QTest::addColumn<QString>("alertaWhileOpen");
        QTest::newRow("free, waiter call") << "alerta"
                                           << "2" << false << "Mesa M1"
                                           << "1";
        QTest::newRow("occupied, pre-bill") << "alerta"
                                            << "3" << true << "Revisar Orden - Mesa M1"
                                            << "1";
        QTest::newRow("occupied delivery, occupying") << "alerta, tipomesa"
                                                      << "4, 2" << true << "Revisar Orden - Mesa M1"
                                                      << "1";
        QTest::newRow("free fair, QR") << "alerta, tipomesa"
                                       << "5, 8" << false << "Mesa Feria M1"
                                       << "4";
        // This screen comes from ubicamesa 'FERIA' together with an open account; tipomesa keeps
        // its default.
        QTest::newRow("occupied fair") << "ubicamesa"
                                       << "'FERIA'" << true << "Pedido - Mesa Feria M1"
                                       << "1";
    }

    // A kiosk sells on a free fair table ("being occupied"): a tap on the floor leaves that
    // claim alone, and the fair catalogue's own claim refuses the table.
    void aKioskSaleStaysTheKiosks() {
        // alerta 4 on tipomesa 8 is the value the fair catalogue holds while it is open (row "free
        // fair, QR" above), so the floor finds the table already claimed.
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta, tipomesa"),
                    QStringLiteral("4, 8"));
        f->open();
        auto flow = tap(QStringLiteral("M1"));
        QTRY_VERIFY(flow.isReady());
        // The tap leaves the claim at 4 and reports a notice instead of opening.
        QCOMPARE(alerta(QStringLiteral("M1")), QStringLiteral("4"));
        QVERIFY(f->takeNotices().contains(QStringLiteral(
            "No se pudo abrir la mesa: La mesa M1 ya está siendo ocupada en otro dispositivo.")));
    }

    void alertIsClearedBeforeTheTableOpens() {
        QFETCH(QString, columns);
        QFETCH(QString, values);
        QFETCH(bool, occupied);
        QFETCH(QString, screen);
        QFETCH(QString, alertaWhileOpen);
        // M1 takes the data row's extra columns. The open account is added before the floor loads.
        f->addTable(QStringLiteral("M1"), columns, values);
        if (occupied)
            f->addOpenAccount(QStringLiteral("M1"));
        f->open();

        auto flow = tap(QStringLiteral("M1"));
        QTRY_VERIFY(openedScreen());
        QCOMPARE(openedScreen()->title(), screen);
        // QTRY because the write that clears or claims the alert can land after the screen
        // appears.
        QTRY_COMPARE(alerta(QStringLiteral("M1")), alertaWhileOpen);
        // No dialog was shown on the way in.
        QVERIFY(f->dialogs.components.isEmpty());

        // Back on the floor, it reloads. A fair table left without an order is free again.
        f->addTable(QStringLiteral("M2"));
        navigator().pop();
        QTRY_VERIFY(flow.isReady());
        QTRY_COMPARE(f->shownCodes(), (QStringList{"M1", "M2"}));
        // Once back, M1's alerta returns to 1 in the database. poll then refreshes the floor's own
        // copy to match.
        QTRY_COMPARE(alerta(QStringLiteral("M1")), QStringLiteral("1"));
        f->poll();
        QCOMPARE(f->mesa(QStringLiteral("M1"))->alerta, 1);
    }

    void failedAlertClearingKeepsTheTableClosed() {
        // failUpdatesOf makes clearing M1's alert fail, so the flow reports the nested error and
        // never opens the table.
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->open();
        failUpdatesOf(QStringLiteral("M1"));
        QCoro::waitFor(tap(QStringLiteral("M1")));
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(
                     QStringLiteral("Error al actualizar la mesa: Exception: Error al actualizar "
                                    "el estado de la mesa: Exception: ")),
                 qPrintable(notices.first()));
        QCOMPARE(navigator().depth(), 1);
    }

    // The alert center

    void alertCenterDiscardsAndGoesToTables() {
        // M1 has alerta 2 and M2 has alerta 3. The first row's message and icon checked below come
        // from M1's alert.
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("alerta"), QStringLiteral("3"));
        f->open();
        // poll fills activeAlerts before the center is shown from them.
        f->poll();
        f->floor->showAlerts();
        QCOMPARE(f->dialogs.components, QStringList{"AlertCenterDialog"});
        AlertListModel *rows = alertRows();
        QCOMPARE(rows->rowCount(), 2);
        const QModelIndex first = rows->index(0);
        QCOMPARE(rows->data(first, AlertListModel::MessageRole).toString(),
                 QStringLiteral("¡Mesa M1 solicita mesero!"));
        // The detected time is the alert's timestamp formatted HH:mm after "Detectado: ".
        QCOMPARE(rows->data(first, AlertListModel::DetectedRole).toString(),
                 QStringLiteral("Detectado: ") +
                     f->state().activeAlerts.first().timestamp.toString(QStringLiteral("HH:mm")));
        QCOMPARE(rows->data(first, AlertListModel::IconRole).toString(),
                 QStringLiteral("notifications_active"));

        // Discarding M1 removes its row and writes alerta 1. The center stays open because M2 is
        // still pending.
        answerLast(discardAlert("M1"));
        QTRY_COMPARE(rows->rowCount(), 1);
        QCOMPARE(alerta(QStringLiteral("M1")), QStringLiteral("1"));
        QVERIFY(!f->dialogs.last->isClosed());

        // Opening M2 clears its alert, closes the center and pushes its screen, so no dialog
        // remains open.
        answerLast(openTable("M2"));
        QTRY_VERIFY(openedScreen());
        QCOMPARE(openedScreen()->title(), QStringLiteral("Mesa M2"));
        QCOMPARE(alerta(QStringLiteral("M2")), QStringLiteral("1"));
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
        navigator().pop();
    }

    void alertCenterFollowsOtherDevicesWhileOpen() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("alerta"), QStringLiteral("3"));
        f->addTable(QStringLiteral("M3"));
        f->open();
        f->poll();
        // The timestamp of M2's alert, the last one, recorded at the first poll.
        const QDateTime firstSeen = f->state().activeAlerts.last().timestamp;
        f->floor->showAlerts();
        AlertListModel *rows = alertRows();
        // The tester is parented to the model and checks every row insertion and removal signal
        // the updates below emit.
        new QAbstractItemModelTester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     rows);
        QCOMPARE(rows->rowCount(), 2);

        // Discarded on another device, raised on another table.
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 1 WHERE mesapvn = 'M1'"));
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 2 WHERE mesapvn = 'M3'"));
        f->poll();
        QStringList listed;
        for (const AlertMessage &alert : rows->alerts())
            listed << alert.mesapvn;
        QCOMPARE(listed, (QStringList{"M2", "M3"}));
        // An alert still pending keeps the time it was first seen.
        QCOMPARE(rows->alerts().first().timestamp, firstSeen);

        // Nothing left to attend: the center closes.
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 1"));
        f->poll();
        QTRY_VERIFY(f->shell.dialogs()->openDialogs().isEmpty());
    }

    void discardingATableRemovesAllItsAlerts() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->open();
        // From a copy of M1 the test builds two alerts for the same table, a call (alerta 2) and
        // one with alerta 3, plus one for M2: three rows, two of them M1's.
        MesaPv m1 = *f->mesa(QStringLiteral("M1"));
        const AlertMessage call = AlertMessage::fromMesa(m1);
        m1.alerta = 3;
        const AlertMessage preBill = AlertMessage::fromMesa(m1);
        const AlertMessage other = AlertMessage::fromMesa(*f->mesa(QStringLiteral("M2")));
        // The probe opens the center directly with this list. The returned task finishes when the
        // center closes.
        auto center =
            MesasScreenProbe::alertCenter(*f->floor, {call, preBill, other}, f->state().allMesas);
        AlertListModel *rows = alertRows();
        new QAbstractItemModelTester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     rows);
        // One discard of M1 removes both of its rows, so the count goes from 3 to 1.
        answerLast(discardAlert("M1"));
        QTRY_COMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->alerts().first().mesapvn, QStringLiteral("M2"));
        // The last one closes the center.
        answerLast(discardAlert("M2"));
        QTRY_VERIFY(center.isReady());
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
    }

    // X9 is not among the floor's tables, and the ocupadas filter narrows what the floor shows.
    void alertOfATableNoLongerListedReloadsTheFloor() {
        f->addTable(QStringLiteral("M1"));
        f->open();
        f->floor->selectFilter(int(MesaFilterStatus::ocupadas));
        MesaPv gone;
        gone.mesapvn = QStringLiteral("X9");
        gone.alerta = 2;
        auto center = MesasScreenProbe::alertCenter(*f->floor, {AlertMessage::fromMesa(gone)},
                                                    f->state().allMesas);
        f->addTable(QStringLiteral("M2"));
        // Opening a table the floor does not list resets the filter to todas and reloads: M2,
        // added after the center opened, appears. Nothing is pushed.
        answerLast(openTable("X9"));
        QTRY_VERIFY(center.isReady());
        QCOMPARE(f->state().currentFilter, MesaFilterStatus::todas);
        QTRY_COMPARE(f->shownCodes(), (QStringList{"M1", "M2"}));
        QCOMPARE(navigator().depth(), 1);
    }

    // The failed discard shows an "Error al descartar" notice and keeps the row. The center stays
    // open until it is answered.
    void failedDiscardKeepsTheRow() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->open();
        f->poll();
        failUpdatesOf(QStringLiteral("M1"));
        auto center =
            MesasScreenProbe::alertCenter(*f->floor, f->state().activeAlerts, f->state().allMesas);
        AlertListModel *rows = alertRows();
        answerLast(discardAlert("M1"));
        QTRY_VERIFY(f->shell.notices()->showing());
        QVERIFY(f->shell.notices()->text().startsWith(QStringLiteral("Error al descartar: ")));
        QCOMPARE(rows->rowCount(), 1);
        // An invalid QVariant is the Cerrar answer and closes the center.
        answerLast(QVariant()); // Cerrar
        QTRY_VERIFY(center.isReady());
    }

    // Linking and releasing tables

    void linkingNeedsTwoFreePlainTables() {
        // L1 is the only table without an extra setting. The others have an open account, an
        // alert, a reservation, a tipomesa other than the default, or statusm 0. With one
        // candidate the menu refuses and shows no dialog.
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("O1"));
        f->addOpenAccount(QStringLiteral("O1"));
        f->addTable(QStringLiteral("P1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->addTable(QStringLiteral("R1"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Luisa"));
        // Adds one table for each of these tipomesa values.
        for (const auto &[code, kind] : {std::pair{"D1", 2}, {"A1", 3}, {"F1", 8}, {"C1", 9}})
            f->addTable(QString::fromLatin1(code), QStringLiteral("tipomesa"),
                        QString::number(kind));
        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm"), QStringLiteral("0"));
        f->open();
        QCoro::waitFor(menu(MenuPrincipalAcciones::enlazarMesas));
        QCOMPARE(f->takeNotices(),
                 QStringList{"Necesitas al menos dos mesas libres disponibles para enlazar."});
        QVERIFY(f->dialogs.components.isEmpty());
    }

    void linkingTwoFreeTables() {
        f->addTable(QStringLiteral("L1"));
        // The location appears as the option's detail, e.g. {"L2", "Terraza"}.
        f->addTable(QStringLiteral("L2"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->addTable(QStringLiteral("O1"));
        f->addOpenAccount(QStringLiteral("O1"));
        f->open();

        // Cancelling step 1 ends the flow after a single dialog, with nothing linked.
        f->dialogs.dismissNext<SelectTableRequest>(); // Cancelar
        QCoro::waitFor(menu(MenuPrincipalAcciones::enlazarMesas));
        QCOMPARE(f->dialogs.components.size(), 1);

        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        f->dialogs.answerNext<SelectTablesRequest>(QStringList{"L2"});
        QCoro::waitFor(menu(MenuPrincipalAcciones::enlazarMesas));
        // Index 0 was the step 1 cancelled above, so this attempt's dialogs are at 1 and 2.
        const auto step1 = f->dialogs.shown<SelectTableRequest>(1);
        QCOMPARE(step1.title, QStringLiteral("Enlazar Mesas Libres - Paso 1"));
        // O1 has an open account and is not offered. Step 2 then leaves out the table chosen in
        // step 1.
        QCOMPARE(step1.tables, (QList<TableOption>{{"L1", ""}, {"L2", "Terraza"}}));
        const auto step2 = f->dialogs.shown<SelectTablesRequest>(2);
        QCOMPARE(step2.title, QStringLiteral("Enlazar a L1 - Paso 2"));
        QCOMPARE(step2.tables, (QList<TableOption>{{"L2", "Terraza"}}));
        // Linking marks L2 with statusm 0 and origen_mesapvn L1, read together as "0L1".
        QCOMPARE(f->scalar(QStringLiteral("SELECT CONCAT(statusm, origen_mesapvn) FROM mesaspv "
                                          "WHERE mesapvn = 'L2'")),
                 QStringLiteral("0L1"));
        QCOMPARE(f->shell.notices()->color(), palette::success);
        QCOMPARE(f->takeNotices(), QStringList{"Mesas enlazadas correctamente."});
        // L2 leaves the floor, and L1's card lists it as linked.
        QTRY_COMPARE(f->shownCodes(), (QStringList{"L1", "O1"}));
        QCOMPARE(f->floor->mesas()->cards().first().linkedTables, QStringLiteral("L2"));
    }

    void failedLinkingIsReported() {
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("L2"));
        f->open();
        // The update of L2 fails, so linking ends with a failure notice.
        failUpdatesOf(QStringLiteral("L2"));
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        f->dialogs.answerNext<SelectTablesRequest>(QStringList{"L2"});
        QCoro::waitFor(menu(MenuPrincipalAcciones::enlazarMesas));
        QCOMPARE(f->shell.notices()->color(), palette::failure);
        QVERIFY(f->shell.notices()->text().startsWith(
            QStringLiteral("Error al enlazar mesas: Exception: ")));
    }

    // Another device changed the tables after this floor loaded them.
    void linkingTablesAnotherDeviceTookIsRefused() {
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("L2"));
        f->addTable(QStringLiteral("L3"));
        f->open();
        // Another device links L2 to L3 after this floor loaded, so the floor still offers L2.
        f->exec(QStringLiteral("UPDATE mesaspv SET statusm = 0, origen_mesapvn = 'L3' WHERE "
                               "mesapvn = 'L2'"));
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        f->dialogs.answerNext<SelectTablesRequest>(QStringList{"L2"});
        QCoro::waitFor(menu(MenuPrincipalAcciones::enlazarMesas));
        // The flow rechecks the row, refuses with this message and leaves L3's link in place.
        QCOMPARE(f->takeNotices(), QStringList{"Error al enlazar mesas: Exception: La mesa L2 ya "
                                               "está enlazada a otra mesa."});
        QCOMPARE(f->scalar(QStringLiteral("SELECT origen_mesapvn FROM mesaspv WHERE mesapvn = "
                                          "'L2'")),
                 QStringLiteral("L3"));
        // The reload hides L2, now linked elsewhere.
        QTRY_COMPARE(f->shownCodes(), (QStringList{"L1", "L3"})); // the floor is reloaded
    }

    void releasingAGroupAnotherDeviceReleasedSaysSo() {
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm, origen_mesapvn"),
                    QStringLiteral("0, 'L1'"));
        f->open();
        // Every table is released by another device, so L1 still looks linked to this floor.
        f->exec(QStringLiteral("UPDATE mesaspv SET statusm = 1, origen_mesapvn = NULL"));
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        QCoro::waitFor(menu(MenuPrincipalAcciones::liberarMesas));
        // The flow finds nothing to release, warns rather than fails, and reloads to show both
        // tables.
        QCOMPARE(f->shell.notices()->color(), palette::warning);
        QCOMPARE(f->takeNotices(),
                 QStringList{"La mesa L1 ya no tenía mesas enlazadas; se actualizó el plano."});
        QTRY_COMPARE(f->shownCodes(), (QStringList{"H1", "L1"}));
    }

    void failedReleaseIsReported() {
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm, origen_mesapvn"),
                    QStringLiteral("0, 'L1'"));
        f->open();
        // Releasing H1 fails, so it keeps statusm 0.
        failUpdatesOf(QStringLiteral("H1"));
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        QCoro::waitFor(menu(MenuPrincipalAcciones::liberarMesas));
        QCOMPARE(f->shell.notices()->color(), palette::failure);
        QVERIFY(f->shell.notices()->text().startsWith(
            QStringLiteral("Error al liberar mesas: Exception: ")));
        QCOMPARE(f->scalar(QStringLiteral("SELECT statusm FROM mesaspv WHERE mesapvn = 'H1'")),
                 QStringLiteral("0"));
    }

    void releasingLinkedTables() {
        f->addTable(QStringLiteral("L1"));
        f->addTable(QStringLiteral("O1"));
        f->open();
        // With no linked tables the menu only shows a notice.
        QCoro::waitFor(menu(MenuPrincipalAcciones::liberarMesas));
        QCOMPARE(f->takeNotices(),
                 QStringList{"No hay mesas enlazadas (ni libres ni ocupadas) para liberar."});

        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm, origen_mesapvn"),
                    QStringLiteral("0, 'L1'"));
        f->addTable(QStringLiteral("H2"), QStringLiteral("statusm, origen_mesapvn"),
                    QStringLiteral("0, 'O1'"));
        // Reloads so the floor sees the two new linked tables.
        f->reload();
        f->dialogs.answerNext<SelectTableRequest>(QStringLiteral("L1"));
        QCoro::waitFor(menu(MenuPrincipalAcciones::liberarMesas));
        const auto asked = f->dialogs.shown<SelectTableRequest>();
        QCOMPARE(asked.title, QStringLiteral("Liberar Mesas Enlazadas"));
        // Both group heads are offered, and their location is empty because ubicamesa is not set.
        QCOMPARE(asked.tables, (QList<TableOption>{{"L1", ""}, {"O1", ""}}));
        QCOMPARE(asked.icon, QStringLiteral("link"));
        QCOMPARE(f->takeNotices(), QStringList{"Mesas liberadas correctamente."});
        // Only L1's group is released. H2 still belongs to O1.
        QCOMPARE(f->scalar(QStringLiteral("SELECT GROUP_CONCAT(mesapvn ORDER BY mesapvn) FROM "
                                          "mesaspv WHERE statusm = 0")),
                 QStringLiteral("H2"));
        // H1 is back on the floor and H2 stays hidden.
        QTRY_COMPARE(f->shownCodes(), (QStringList{"H1", "L1", "O1"}));
    }

    // Profile, logout and the other menu entries

    void profileSavesAndRenamesTheFloor() {
        // The staff row's dirper 'Cocina' matches no table's ubicamesa.
        f->exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper, dirper, "
                               "telper) VALUES ('001', 'Ana', 'V1', '1', 'Cocina', '0414')"));
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        User user = FloorFixture::administrator();
        user.dirper = QStringLiteral("Cocina"); // not a table location
        f->open(user);

        // The profile dialog is already shown when menu() returns, so its request is checked
        // before it is answered.
        auto flow = menu(MenuPrincipalAcciones::editarPerfil);
        QCOMPARE(f->dialogs.components, QStringList{"ProfileDialog"});
        const auto asked = f->dialogs.shown<ProfileRequest>();
        // The list starts with "Sin Asignar" followed by the table locations, Salón before Terraza
        // although Terraza was added first. A dirper that is not a location shows as "Sin
        // Asignar". The name comes from the staff row.
        QCOMPARE(asked.ubicaciones, (QStringList{"Sin Asignar", "Salón", "Terraza"}));
        QCOMPARE(asked.current.ubicacion, QStringLiteral("Sin Asignar"));
        QCOMPARE(asked.current.nombre, QStringLiteral("Ana"));

        // The padded answers are saved trimmed, statusw becomes 1 and the floor's title and user
        // follow the new name and location.
        answerLast(QVariant::fromValue(ProfileAnswer{
            .nombre = " Ana Pérez ", .telefono = " +58414 ", .ubicacion = "Terraza"}));
        QTRY_VERIFY(flow.isReady());
        QCOMPARE(f->base.db.admin().rows(
                     QStringLiteral("SELECT nomper, dirper, telper, statusw FROM personal")),
                 (QList<QStringList>{{"Ana Pérez", "Terraza", "+58414", "1"}}));
        QCOMPARE(f->floor->title(), QStringLiteral("Mesas - Ana Pérez"));
        QCOMPARE(f->floor->currentUser().dirper, QStringLiteral("Terraza"));
        QCOMPARE(f->floor->currentUser().rifper, QStringLiteral("V1"));
        QCOMPARE(f->takeNotices(), QStringList{"Perfil actualizado correctamente."});
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
    }

    // Each row breaks one rule, and notice is the expected warning. 101 and 31 characters are one
    // more than the limits of 100 and 30 that the messages state.
    void profileThatCannotBeSavedKeepsTheDialogOpen_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("notice");
        QTest::newRow("blank name") << "   "
                                    << "0414"
                                    << "El nombre no puede estar vacío.";
        QTest::newRow("name longer than its column") << QString(101, QLatin1Char('a')) << "0414"
                                                     << "El nombre admite hasta 100 caracteres.";
        QTest::newRow("letters in the phone")
            << "Ana"
            << "+58 abc"
            << "El teléfono solo admite dígitos, espacios, \"+\" y \"-\".";
        QTest::newRow("phone longer than its column")
            << "Ana" << QString(31, QLatin1Char('1')) << "El teléfono admite hasta 30 caracteres.";
    }

    void profileThatCannotBeSavedKeepsTheDialogOpen() {
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QString, notice);
        f->exec(QStringLiteral("INSERT INTO personal (codper, nomper, rifper, tipper, telper) "
                               "VALUES ('001', 'Ana', 'V1', '1', '0414')"));
        f->open();
        auto flow = menu(MenuPrincipalAcciones::editarPerfil);
        // The rejected answer shows a warning, writes nothing and leaves the dialog open for
        // another try.
        answerLast(QVariant::fromValue(
            ProfileAnswer{.nombre = nombre, .telefono = telefono, .ubicacion = "Sin Asignar"}));
        QTRY_VERIFY(f->shell.notices()->showing());
        QCOMPARE(f->shell.notices()->color(), palette::warning);
        QCOMPARE(f->takeNotices(), QStringList{notice});
        QCOMPARE(f->base.db.admin().rows(QStringLiteral("SELECT nomper, telper FROM personal")),
                 (QList<QStringList>{{"Ana", "0414"}}));
        QCOMPARE(f->shell.dialogs()->openDialogs().size(), 1);
        QCOMPARE(f->floor->title(), QStringLiteral("Mesas - Ana"));
        answerLast(QVariant()); // Cancelar
        QTRY_VERIFY(flow.isReady());
    }

    void failedProfileUpdateKeepsTheDialogOpen() {
        // With no staff row for codper 999 the update finds nothing to change. The title is still
        // the one built from the user passed to open.
        User user = FloorFixture::administrator();
        user.codper = QStringLiteral("999"); // no such staff row
        f->open(user);
        auto flow = menu(MenuPrincipalAcciones::editarPerfil);
        answerLast(QVariant::fromValue(ProfileAnswer{.nombre = "Ana", .ubicacion = "Sin Asignar"}));
        QTRY_VERIFY(f->shell.notices()->showing());
        QCOMPARE(f->shell.notices()->text(),
                 QStringLiteral("Error al actualizar: Exception: No se encontró el registro del "
                                "personal para actualizar."));
        QCOMPARE(f->shell.dialogs()->openDialogs().size(), 1);
        QCOMPARE(f->floor->title(), QStringLiteral("Mesas - Ana"));
        answerLast(QVariant()); // Cancelar
        QTRY_VERIFY(flow.isReady());
        QVERIFY(f->shell.dialogs()->openDialogs().isEmpty());
    }

    void logoutAsksFirst() {
        // Set so the test can see logout remove it.
        PreferenceStore::instance().setString(QStringLiteral("user_rif"), QStringLiteral("V1"));
        f->open();
        // Cancelling keeps the floor on top and the stored preference.
        f->dialogs.dismissNext<ConfirmRequest>(); // Cancelar
        QCoro::waitFor(menu(MenuPrincipalAcciones::cerrarSesion));
        QCOMPARE(navigator().top(), f->floor.data());
        QVERIFY(PreferenceStore::instance().contains(QStringLiteral("user_rif")));
        const auto asked = f->dialogs.shown<ConfirmRequest>();
        QCOMPARE(asked.title, QStringLiteral("Cerrar Sesión"));
        QCOMPARE(asked.message, QStringLiteral("¿Estás seguro de que deseas cerrar la sesión?"));
        QCOMPARE(asked.confirmText, QStringLiteral("Sí, Cerrar Sesión"));
        QCOMPARE(asked.confirmColor, palette::failure);

        // Confirming removes user_rif and replaces the stack with the login screen. QTRY waits for
        // the floor object's deferred deletion.
        f->dialogs.answerNext<ConfirmRequest>(true);
        QCoro::waitFor(menu(MenuPrincipalAcciones::cerrarSesion));
        QVERIFY(!PreferenceStore::instance().contains(QStringLiteral("user_rif")));
        QVERIFY(qobject_cast<LoginScreen *>(navigator().top()));
        QCOMPARE(navigator().depth(), 1);
        QTRY_VERIFY(!f->floor);
    }

    void menuEntriesInOrder() {
        QStringList texts;
        // Dividers are shown as "—" so their positions are part of the comparison.
        for (const MenuEntry &entry : menuPrincipalEntries())
            texts << (entry.isDivider() ? QStringLiteral("—") : entry.text);
        QCOMPARE(texts, (QStringList{"Enlazar Mesas Libres", "Liberar Mesas Enlazadas", "—",
                                     "Calendario de Reservas", "Ver Comandas", "Lista de Espera",
                                     "—", "Actualizar Mesas", "Reconectar al Servidor", "—",
                                     "Liberar QR de Mesa", "Mi Perfil", "—", "Cerrar Sesión"}));
    }

    void menuOpensTheOtherScreens_data() {
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("calendario")
            << int(MenuPrincipalAcciones::calendario) << "Calendario de Reservas";
        QTest::newRow("comandas") << int(MenuPrincipalAcciones::comandas) << "Comandas";
        QTest::newRow("lista de espera")
            << int(MenuPrincipalAcciones::listaEspera) << "Lista de Espera";
    }

    void menuOpensTheOtherScreens() {
        QFETCH(int, action);
        QFETCH(QString, title);
        f->addTable(QStringLiteral("M1"));
        f->open();
        // The menu action is chosen by its int value.
        f->floor->chooseMenuAction(action);
        QTRY_VERIFY(openedScreen());
        QCOMPARE(openedScreen()->title(), title);
        // Coming back does not reload the floor.
        f->addTable(QStringLiteral("M2"));
        // M2 is now in the database, so a reload would publish a state through stateChanged.
        QSignalSpy published(f->floor, &MesasScreen::stateChanged);
        QPointer<Screen> opened = openedScreen();
        opened->close();
        // The floor's flow resumes before the closed screen is deleted: a reload would have
        // started (and published) by then.
        QTRY_VERIFY(!opened);
        QCOMPARE(published.count(), 0);
    }

    void menuReloadsTheFloor_data() {
        QTest::addColumn<int>("action");
        QTest::newRow("Actualizar Mesas") << int(MenuPrincipalAcciones::actualizar);
        QTest::newRow("Reconectar al Servidor") << int(MenuPrincipalAcciones::reconectar);
    }

    void menuReloadsTheFloor() {
        QFETCH(int, action);
        f->open();
        // M1 is added after the floor loaded. It is shown once the action's flow finishes, which
        // proves each action reloads.
        f->addTable(QStringLiteral("M1"));
        QCoro::waitFor(menu(MenuPrincipalAcciones(action)));
        QCOMPARE(f->shownCodes(), QStringList{"M1"});
    }

    void fairNotificationButtonOnlyUnderTheFairFilter() {
        f->addTable(QStringLiteral("F1"), QStringLiteral("tipomesa"), QStringLiteral("8"));
        f->open();
        // The button is hidden under the default filter and shown under feria.
        QVERIFY(!f->floor->showFeriaButton());
        f->floor->selectFilter(int(MesaFilterStatus::feria));
        QVERIFY(f->floor->showFeriaButton());
        // A published state that is disconnected hides the button even under the feria filter.
        MesasScreenProbe::publish(*f->floor, {.connectionStatus = ConnectionStatus::disconnected});
        QVERIFY(!f->floor->showFeriaButton());
    }
};

QTEST_MAIN(TestFloorFlows)
#include "tst_floor_flows.moc"

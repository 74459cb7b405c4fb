// The split screen's logic against the real database, with the user's dialog answers scripted:
// the accounts, adding one, moving units (with and without asking), deleting an account and
// finishing, and the busy state while a change runs.

#include "app/dialog_requests.h"
#include "core/money.h"
#include "screens/order_screen_fixture.h"
#include "screens/split_screen/split_dialogs.h"

#include <QTest>

using namespace orderfixture;

namespace {
// "name: line, line" of every account on screen, in the order loaded.
QStringList shown(const SplitScreen &screen) {
    // Each account becomes "nombre: canven desart, …". An account with no lines becomes "Ana: "
    // with a trailing space, which the expected lists below spell out.
    QStringList accounts;
    // Each QVariant from accountsForView holds one AccountCard, in the order the screen loaded
    // them; the main account comes first in every expectation below.
    for (const QVariant &value : screen.accountsForView()) {
        const auto card = value.value<AccountCard>();
        QStringList lines;
        for (const SplitLine &line : card.lines)
            lines << QStringLiteral("%1 %2").arg(line.canven).arg(line.desart);
        accounts << card.nombre + ": " + lines.join(QStringLiteral(", "));
    }
    return accounts;
}
} // namespace

// Drives SplitScreen's flows through SplitScreenProbe, with dialog answers queued on the fixture
// beforehand and checked against the database afterwards. The fixture is built anew in init and
// dropped in cleanup.
class TestSplitFlows : public QObject {
    Q_OBJECT

    std::optional<OrderScreenFixture> f;

    // Depth tells whether the split screen was popped after finishing (1) or is still stacked over
    // the screen below it (2).
    Navigator &navigator() { return *f->shell.navigator(); }
    // waitFor blocks until the coroutine is done, so every check after run sees the flow's final
    // state, including its notices and database writes.
    void run(QCoro::Task<> flow) { QCoro::waitFor(std::move(flow)); }
    // Table M3 ("Luis"): 1 pizza and 5 soft drinks.
    SplitScreen &openM3() {
        f->sendOrder(QStringLiteral("M3"),
                     {item(QStringLiteral("A1"), 1), item(QStringLiteral("A2"), 5)});
        return f->openSplit(QStringLiteral("M3"));
    }
    // Creates the account through the service, so no name dialog is recorded. The returned id
    // names the account's mesaspv row (for example 'M3-1') and is what moveItemsToSplitAccount
    // takes.
    QString addAccount(const QString &nombre) {
        return await(f->service().createNewSplitAccount(nombre, QStringLiteral("001"),
                                                        QStringLiteral("M3")));
    }

private slots:
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    void showsTheAccounts() {
        SplitScreen &screen = openM3();
        QCOMPARE(screen.title(), QStringLiteral("Dividir Orden - Mesa M3"));
        // A table with an order but no separate accounts still counts as Ready, not Empty.
        QCOMPARE(screen.loadState(), LoadState::Ready);
        const AccountCard main = screen.mainAccount();
        QCOMPARE(main.nombre, QStringLiteral("Luis"));
        QVERIFY(main.principal);
        // 11,60 + 5 × 2,90.
        QCOMPARE(main.total, QStringLiteral("Total: Bs 26,10"));
        // Lines keep the order in which they were sent; each carries its line total, for example 5
        // × 2,90 = 14,50 for the drinks.
        QCOMPARE(main.lines,
                 (QList<SplitLine>{{1, "Pizza", formatBs(11.6)}, {5, "Refresco", formatBs(14.5)}}));
        QVERIFY(screen.separateAccountsForView().isEmpty());
        QCOMPARE(screen.accountsForView().size(), 1);
    }

    // No order is sent for M2, so the screen has no account to show and reports Empty.
    void aTableWithoutAnAccount() {
        SplitScreen &screen = f->openSplit(QStringLiteral("M2"));
        QCOMPARE(screen.loadState(), LoadState::Empty);
    }

    void aFailedLoadIsSaid() {
        // With the accounts table renamed away, loading fails, and the state and the failure text
        // say so instead of showing an empty screen.
        f->exec(QStringLiteral("RENAME TABLE mesaspv TO mesaspv_fuera"));
        SplitScreen &screen = f->openSplit(QStringLiteral("M3"));
        QCOMPARE(screen.loadState(), LoadState::Failed);
        QVERIFY2(screen.failureText().startsWith(QStringLiteral("Error al cargar cuentas: ")),
                 qPrintable(screen.failureText()));
        // Puts the table name back so that the rest of the fixture finds it.
        f->exec(QStringLiteral("RENAME TABLE mesaspv_fuera TO mesaspv"));
    }

    void withoutSeparateAccountsNothingMoves() {
        SplitScreen &screen = openM3();
        // The arguments are the account index and then the line index; with no separate account
        // the move stops at a notice, before any dialog.
        run(SplitScreenProbe::moveLine(screen, 0, 0));
        QCOMPARE(f->takeNotices(), QStringList{"Crea una nueva cuenta para poder mover ítems."});
        QVERIFY(f->dialogs.components.isEmpty());
    }

    void addingAnAccount() {
        SplitScreen &screen = openM3();
        // The queued answer is taken by the AccountNameRequest that addAccount shows.
        f->dialogs.answerNext<AccountNameRequest>(QStringLiteral("Ana"));
        run(SplitScreenProbe::addAccount(screen));
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 5 Refresco", "Ana: "}));
        // The first added account gets mesapvn 'M3-1' and keeps the typed name in permesapv.
        QCOMPARE(f->scalar(QStringLiteral("SELECT permesapv FROM mesaspv WHERE mesapvn = "
                                          "'M3-1'")),
                 QStringLiteral("Ana"));
        QVERIFY(!screen.busy());
    }

    // A main-account line of one unit goes to the only separate account without a question.
    void oneUnitMovesWithoutADialog() {
        // The pizza line holds one unit and Ana is the only target, so neither the quantity
        // question nor the account question is needed.
        addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        run(SplitScreenProbe::moveLine(screen, 0, 0));
        QVERIFY(f->dialogs.components.isEmpty());
        QCOMPARE(shown(screen), (QStringList{"Luis: 5 Refresco", "Ana: 1 Pizza"}));
        // linesOf lists each line as code×units.
        QCOMPARE(f->linesOf(QStringLiteral("M3-1")), QStringList{"A1×1"});
    }

    void severalUnitsAskHowMany() {
        addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        // 2 of the 5 drinks move, which leaves 3 on the main account.
        f->dialogs.answerNext<QuantityRequest>(2);
        run(SplitScreenProbe::moveLine(screen, 0, 1));
        const QuantityRequest asked = f->dialogs.shown<QuantityRequest>();
        QCOMPARE(asked.title, QStringLiteral("Mover \"Refresco\""));
        QCOMPARE(asked.label, QStringLiteral("Cantidad a mover (Máx: 5)"));
        QCOMPARE(asked.initial, QStringLiteral("1"));
        QCOMPARE(asked.confirmText, QStringLiteral("Aceptar"));
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 3 Refresco", "Ana: 2 Refresco"}));
    }

    // An empty problem means the typed value is accepted. The maximum is the line's 5 units; both
    // 0 and an empty field give the lower-bound message.
    void theUnitsToMoveAreChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("problem");
        QTest::newRow("6 of 5") << "6"
                                << "No puedes exceder 5";
        QTest::newRow("0") << "0"
                           << "Debe ser mayor a 0";
        QTest::newRow("nothing") << ""
                                 << "Debe ser mayor a 0";
        QTest::newRow("all 5") << "5"
                               << "";
    }

    void theUnitsToMoveAreChecked() {
        QFETCH(QString, typed);
        QFETCH(QString, problem);
        addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        // Dismissing the dialog moves nothing. The recorded request's own validator is then tried
        // on each row's typed value.
        f->dialogs.dismissNext<QuantityRequest>();
        run(SplitScreenProbe::moveLine(screen, 0, 1));
        QCOMPARE(f->dialogs.shown<QuantityRequest>().problemWith(typed), problem);
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 5 Refresco", "Ana: "}));
    }

    void severalAccountsAskWhere() {
        addAccount(QStringLiteral("Ana"));
        addAccount(QStringLiteral("Pedro"));
        SplitScreen &screen = openM3();
        // The answer is the account id: 'M3-2' is Pedro, the second account created.
        f->dialogs.answerNext<ChoiceRequest>(QStringLiteral("M3-2"));
        run(SplitScreenProbe::moveLine(screen, 0, 0));
        // Options list the separate accounts in creation order, without the main account. The
        // pizza has one unit, so no quantity is asked.
        const ChoiceRequest asked = f->dialogs.shown<ChoiceRequest>();
        QCOMPARE(asked.title, QStringLiteral("¿A qué cuenta mover?"));
        QCOMPARE(asked.options.size(), 2);
        QCOMPARE(asked.options[0].text, QStringLiteral("Ana"));
        QCOMPARE(asked.options[1].text, QStringLiteral("Pedro"));
        QCOMPARE(shown(screen), (QStringList{"Luis: 5 Refresco", "Ana: ", "Pedro: 1 Pizza"}));

        // Leaving the question moves nothing.
        f->dialogs.dismissNext<ChoiceRequest>();
        run(SplitScreenProbe::moveLine(screen, 0, 0));
        // Components keep piling up over the test, so the 2 here counts both account questions
        // shown.
        QCOMPARE(f->dialogs.components.size(), 2);
        QCOMPARE(shown(screen), (QStringList{"Luis: 5 Refresco", "Ana: ", "Pedro: 1 Pizza"}));
    }

    void aSeparateLineGoesBackToTheMainAccount() {
        // Ana's id lets the service move units behind the screen's back.
        const QString ana = addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 5 Refresco", "Ana: "}));
        // Another device moved the pizza meanwhile: the screen's old count is refused.
        f->dialogs.answerNext<QuantityRequest>(5);
        // 4 of the 5 drinks go to Ana directly. The screen is not reloaded, so its quantity dialog
        // still allows 5.
        await(f->service().moveItemsToSplitAccount(
            QStringLiteral("001"), ana,
            {{f->lineOf(QStringLiteral("M3"), QStringLiteral("A2")), QStringLiteral("A2"), 4}},
            QStringLiteral("M3")));
        run(SplitScreenProbe::moveLine(screen, 0, 1));
        // The service refuses 5 units against the 1 still on the main account, and the screen
        // turns the error into a notice.
        QCOMPARE(f->takeNotices(),
                 QStringList{"Error al mover ítem: Exception: Intentando mover más ítems (5) de "
                             "los disponibles (1) para A2."});
        // Busy is cleared after a failed move as well as after a successful one.
        QVERIFY(!screen.busy());

        // Reloading shows what the database now holds: 1 drink left on the main account and 4 with
        // Ana.
        run(SplitScreenProbe::load(screen));
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 1 Refresco", "Ana: 4 Refresco"}));
        f->dialogs.answerNext<QuantityRequest>(4);
        // Account 1 is Ana; moving all 4 drinks back merges them into the main account's existing
        // drinks line.
        run(SplitScreenProbe::moveLine(screen, 1, 0));
        // Back into its own line.
        QCOMPARE(shown(screen), (QStringList{"Luis: 1 Pizza, 5 Refresco", "Ana: "}));
    }

    // Deleting an account holding two lines returns both to the main account first.
    void deletingAnAccountWithTwoLines() {
        const QString ana = addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        // Both lines move at once, leaving only the 2 other drinks on Luis.
        await(f->service().moveItemsToSplitAccount(
            QStringLiteral("001"), ana,
            {{f->lineOf(QStringLiteral("M3"), QStringLiteral("A1")), QStringLiteral("A1"), 1},
             {f->lineOf(QStringLiteral("M3"), QStringLiteral("A2")), QStringLiteral("A2"), 3}},
            QStringLiteral("M3")));
        run(SplitScreenProbe::load(screen));
        QCOMPARE(shown(screen), (QStringList{"Luis: 2 Refresco", "Ana: 1 Pizza, 3 Refresco"}));

        // Confirming lets deleteAccount go ahead.
        f->dialogs.answerNext<ConfirmRequest>(true);
        run(SplitScreenProbe::deleteAccount(screen, 1));
        const ConfirmRequest asked = f->dialogs.shown<ConfirmRequest>();
        QCOMPARE(asked.title, QStringLiteral("¿Eliminar \"Ana\"?"));
        QCOMPARE(asked.message,
                 QStringLiteral("Todos los ítems de esta cuenta volverán a la Cuenta Principal."));
        QCOMPARE(asked.confirmText, QStringLiteral("Eliminar"));
        // The returned drinks merge into the existing line (2 + 3 = 5), and the pizza comes back
        // as a new line after it.
        QCOMPARE(shown(screen), (QStringList{"Luis: 5 Refresco, 1 Pizza"}));
        QCOMPARE(f->linesOf(QStringLiteral("M3")), (QStringList{"A2×5", "A1×1"}));
        // Ana's mesaspv row is removed, not just emptied.
        QCOMPARE(
            f->scalar(QStringLiteral("SELECT COUNT(*) FROM mesaspv WHERE mesapvn = '%1'").arg(ana)),
            QStringLiteral("0"));
        // The main order's total is again the whole order: 11,60 + 14,50 = 26,10.
        QCOMPARE(f->scalar(QStringLiteral("SELECT MTOEFE FROM maesfavea WHERE CODCLI = 'M3' AND "
                                          "NROFAVE = 'FACTESPERA'")),
                 QStringLiteral("26.10"));
    }

    void theMainAccountIsNotDeleted() {
        SplitScreen &screen = openM3();
        // Index 0 is the main account; deleting it is refused before any confirmation is shown.
        run(SplitScreenProbe::deleteAccount(screen, 0));
        QVERIFY(f->dialogs.components.isEmpty());
    }

    void finishing() {
        addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        QVariant result;
        // The lambda captures what the screen emits with finished, so the test can check it once
        // run returns.
        connect(&screen, &Screen::finished, this, [&result](QVariant value) { result = value; });
        run(SplitScreenProbe::finish(screen));
        // Finishing writes STATUSIC '0' to the waiting order of the main account and of the
        // separate one.
        QCOMPARE(f->rows(QStringLiteral("SELECT CODCLI, STATUSIC FROM maesfavea WHERE NROFAVE = "
                                        "'FACTESPERA' ORDER BY CODCLI")),
                 (QList<QStringList>{{"M3", "0"}, {"M3-1", "0"}}));
        QCOMPARE(f->takeNotices(), QStringList{"Cuentas actualizadas"});
        QCOMPARE(result, QVariant(true));
        // Depth 1 means the split screen has been popped.
        QCOMPARE(navigator().depth(), 1);
    }

    void aFailedFinishKeepsTheScreen() {
        SplitScreen &screen = openM3();
        // The trigger makes every update of maesfavea fail, so the finish's write is rejected by
        // the database.
        f->exec(QStringLiteral("CREATE TRIGGER bloqueo BEFORE UPDATE ON maesfavea FOR EACH ROW "
                               "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'orden bloqueada'"));
        run(SplitScreenProbe::finish(screen));
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices[0].startsWith(QStringLiteral("Error al finalizar: ")),
                 qPrintable(notices[0]));
        // On failure the screen stays stacked, and it is not left busy.
        QCOMPARE(navigator().depth(), 2);
        QVERIFY(!screen.busy());
    }

    // While a change runs the screen is busy: the back action and other changes wait.
    void busyWhileAChangeRuns() {
        addAccount(QStringLiteral("Ana"));
        SplitScreen &screen = openM3();
        // A second connection takes a row lock on M3's waiting order inside an open transaction,
        // so the move's update on that row has to wait.
        AdminConnection holder(f->base.db.name());
        holder.exec(QStringLiteral("START TRANSACTION; SELECT * FROM maesfavea WHERE CODCLI = "
                                   "'M3' AND NROFAVE = 'FACTESPERA' FOR UPDATE"));
        // The task is kept rather than run, so the test can act while the move is blocked.
        auto move = SplitScreenProbe::moveLine(screen, 0, 0);
        QTRY_VERIFY(screen.busy());
        QVERIFY(!screen.canGoBack());
        // While busy, neither back nor addAccount does anything: no name dialog appears, and the
        // depth is still 2 further down.
        screen.back();
        screen.addAccount();
        QVERIFY(f->dialogs.components.isEmpty());
        // The rollback releases the lock, and the waiting move can then complete.
        holder.exec(QStringLiteral("ROLLBACK"));
        QTRY_VERIFY(move.isReady());
        QVERIFY(!screen.busy());
        QCOMPARE(navigator().depth(), 2);
        QCOMPARE(shown(screen), (QStringList{"Luis: 5 Refresco", "Ana: 1 Pizza"}));
    }
};

QTEST_MAIN(TestSplitFlows)
#include "tst_split_flows.moc"

// The split screen's real view, rendered offscreen: its two layouts around the width where they
// change, and the road from an order through the split and back, clicked through the real
// views against the real database.

#include "screens/order_screen_fixture.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Each test builds the fixture, then a real window on the fixture's shell, and drives the rendered
// QML items by their names.
class TestSplitView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<OrderScreenFixture> f;
    std::optional<ProgramWindow> program;

    // The layout depends on the width, so items are read only after the window reports the new
    // width and its polish has run.
    void resize(int width) {
        window->resize(width, 800);
        QTRY_COMPARE(window->width(), width);
        QVERIFY(QQuickTest::qWaitForPolish(window));
    }

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // The window is built on the fixture's shell, so it is torn down before the fixture.
    void cleanup() {
        program.reset();
        f.reset();
    }

    // The rows straddle the breakpoint: 750 still gets the narrow tabs, and 751 is the first width
    // with two panes.
    void layoutAtTheBreakpoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoPanes");
        QTest::newRow("749") << 749 << false;
        QTest::newRow("750") << 750 << false;
        QTest::newRow("751") << 751 << true;
    }

    // Wide, the main account stands at the left and the hint at the right while there is no
    // separate account; narrow, one tab per account.
    void layoutAtTheBreakpoint() {
        QFETCH(int, width);
        QFETCH(bool, twoPanes);
        f->sendOrder(QStringLiteral("M3"), {orderfixture::item(QStringLiteral("A1"), 1)});
        resize(width);
        f->openSplit(QStringLiteral("M3"));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Dividir Orden - Mesa M3"));
        // Exactly one of the two layouts is shown at each width.
        QTRY_VERIFY(shows(twoPanes ? QStringLiteral("twoPanes") : QStringLiteral("accountTabs")));
        QVERIFY(!shows(twoPanes ? QStringLiteral("accountTabs") : QStringLiteral("twoPanes")));
        // The hint exists only in the wide layout, and the per-account tabs only in the narrow
        // one.
        QCOMPARE(shows(QStringLiteral("splitHint")), twoPanes);
        QCOMPARE(shows(QStringLiteral("tab:Luis")), !twoPanes);
        QVERIFY(shows(QStringLiteral("account:Luis")));
        QVERIFY(shows(QStringLiteral("addAccountButton")));
        // The main account has no delete button.
        QVERIFY(!shows(QStringLiteral("deleteAccount")));

        // A separate account joins the grid, or gets a tab of its own.
        f->exec(QStringLiteral("INSERT INTO mesaspv (mesapv, permesapv, mesapvn, tipomesa, "
                               "origen_mesapvn) VALUES ('M3-1', 'Ana', 'M3-1', 5, 'M3');"
                               "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('M3-1', "
                               "'FACTESPERA', 99)"));
        // The account was inserted straight into the database, so the screen has to reload to see
        // it.
        f->split->reload();
        if (twoPanes) {
            QTRY_VERIFY(shows(QStringLiteral("account:Ana")));
            QVERIFY(!shows(QStringLiteral("splitHint")));
            // Ana has no lines yet, so her card shows the empty state.
            QVERIFY(shows(QStringLiteral("emptyAccount")));
        } else {
            QTRY_VERIFY(shows(QStringLiteral("tab:Ana")));
            // Narrow, only the selected tab's account is shown, so Ana's tab must be chosen first.
            click(QStringLiteral("tab:Ana"));
            QTRY_VERIFY(shows(QStringLiteral("account:Ana")));
        }
    }

    // An occupied open table's order: "Añadir más" on one line, the split into two accounts,
    // one unit moved, and back to the order, which shows what the database holds.
    void fromTheOrderThroughTheSplitAndBack() {
        f->exec(QStringLiteral("UPDATE mesaspv SET tipomesa = 3 WHERE mesapvn = 'M3'"));
        // The two pizza lines differ only by the note, so they stay separate: 2 with "Sin cebolla"
        // and 3 plain.
        f->sendOrder(QStringLiteral("M3"),
                     {orderfixture::item(QStringLiteral("A1"), 2, QStringLiteral("Sin cebolla")),
                      orderfixture::item(QStringLiteral("A1"), 3),
                      orderfixture::item(QStringLiteral("A2"), 2)});
        // At 1280 the split screen uses the two-pane layout.
        resize(1280);
        f->openOrder(
            {.mesapvn = "M3", .user = OrderScreenFixture::administrator(), .isMesaAbierta = true});
        QTRY_VERIFY(shows(QStringLiteral("orderLine:3x Pizza")));

        // addUnits is looked up inside the plain pizza line: 3 + 2 = 5, while the noted line stays
        // at 2.
        click(QStringLiteral("addUnits"), item(QStringLiteral("orderLine:3x Pizza")));
        QTRY_VERIFY(shows(QStringLiteral("quantityField")));
        type(QStringLiteral("quantityField"), QStringLiteral("2"));
        click(QStringLiteral("quantityConfirm"));
        QTRY_VERIFY(shows(QStringLiteral("orderLine:5x Pizza")));
        QVERIFY(shows(QStringLiteral("orderLine:2x Pizza")));

        click(QStringLiteral("splitButton"));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Dividir Orden - Mesa M3"));
        QTRY_VERIFY(shows(QStringLiteral("account:Luis")));
        click(QStringLiteral("addAccountButton"));
        QTRY_VERIFY(shows(QStringLiteral("accountName")));
        // The name is typed with spaces around it; the database check below shows that "Ana" is
        // stored.
        type(QStringLiteral("accountName"), QStringLiteral("  Ana "));
        click(QStringLiteral("accountNameCreate"));
        QTRY_VERIFY(shows(QStringLiteral("account:Ana")));
        // The busy layer must be gone before the next click can reach the accounts.
        QTRY_VERIFY(!shows(QStringLiteral("busyLayer")));

        // Luis has 2 drinks, so a quantity is asked, starting at 1.
        click(QStringLiteral("splitLine:Refresco"), item(QStringLiteral("account:Luis")));
        QTRY_VERIFY(shows(QStringLiteral("quantityField")));
        QCOMPARE(text(QStringLiteral("quantityField")), QStringLiteral("1"));
        click(QStringLiteral("quantityConfirm"));
        // The drinks line is now found inside Ana's account.
        QTRY_VERIFY(
            item(QStringLiteral("splitLine:Refresco"), item(QStringLiteral("account:Ana"))));
        QTRY_VERIFY(!shows(QStringLiteral("busyLayer")));

        click(QStringLiteral("backButton"));
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Revisar Orden - Mesa M3"));
        QTRY_VERIFY(shows(QStringLiteral("orderLine:1x Refresco")));
        // The main account keeps both pizza lines and 1 of the 2 drinks; the other drink is on
        // M3-1.
        QCOMPARE(f->linesOf(QStringLiteral("M3")),
                 (QStringList{"A1×2 Sin cebolla", "A1×5", "A2×1"}));
        QCOMPARE(f->linesOf(QStringLiteral("M3-1")), QStringList{"A2×1"});
        // 7 pizzas × 11,60 = 81,20, plus 1 drink at 2,90, gives 84,10 for M3; M3-1 holds the moved
        // drink, 2,90.
        QCOMPARE(f->scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(CODCLI, '=', MTOEFE) ORDER "
                                          "BY CODCLI) FROM maesfavea WHERE NROFAVE = "
                                          "'FACTESPERA'")),
                 QStringLiteral("M3=84.10,M3-1=2.90"));
        QCOMPARE(f->scalar(QStringLiteral("SELECT permesapv FROM mesaspv WHERE mesapvn = 'M3-1'")),
                 QStringLiteral("Ana"));
        // The order screen's total is the main account alone, shown with a decimal comma.
        QCOMPARE(text(QStringLiteral("orderTotal")), QStringLiteral("Bs 84,10"));
    }
};

QTEST_MAIN(TestSplitView)
#include "tst_split_view.moc"

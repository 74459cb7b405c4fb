// The road of one order through the real program, rendered offscreen, against the test
// database: a waiter logs in, opens a free table, picks two articles (one with flavours), marks
// one as priority with an extra on the review, and sends it; the floor shows the table occupied
// and the database holds the open account and the kitchen ticket with exactly those lines.

#include "app/home_routing.h"
#include "core/preference_store.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "support/program_window.h"
#include "support/quick_items.h"
#include "support/test_database.h"

#include <QCoro/QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <optional>

// ViewDriver supplies shows, click, item and text, which work on the window member that init sets.
class TestOrderRoad : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::unique_ptr<AppShell> shell;
    std::optional<ProgramWindow> program;

    // Runs the query on the admin connection and returns each row's columns as strings.
    QList<QStringList> rows(const QString &sql) { return db->admin().rows(sql); }

private slots:
    // Carlos has the RIF V2 that the login types. S01 and S02 share the mark HEL with P01; these
    // are the flavours the ice cream offers in the test.
    void init() {
        db.emplace();
        db->admin().exec(QStringLiteral(
            "INSERT INTO personal (codper, nomper, rifper, tipper) VALUES ('002', 'Carlos', "
            "'V2', '2');"
            "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16, 8, 31, '2020-01-01');"
            "INSERT INTO grupos (idgru, codgru) VALUES (1, 'BEBIDAS'), (2, 'POSTRES'), "
            "(3, 'EXTRAS');"
            "INSERT INTO mesaspv (mesapv, mesapvn) VALUES ('M1', 'M1');"
            "INSERT INTO articulos (codart, desart, codgru, codlin, preart1, iva, proad, codmar, "
            "mesgtia, tippro) VALUES "
            "('B01', 'Agua', 'BEBIDAS', '', 10, 2, 1, '', 0, 0),"
            "('P01', 'Helado', 'POSTRES', '', 40, 0, 1, 'HEL', 2, 0),"
            "('X01', 'Queso', 'EXTRAS', '', 2, 0, 1, '', 0, 0),"
            "('S01', 'Fresa', '', '', 0, 0, 1, 'HEL', 0, 2),"
            "('S02', 'Mango', '', '', 0, 0, 1, 'HEL', 0, 2)"));
        // Removing the stored RIF and M1's draft makes the program start at the login and open M1
        // with an empty cart.
        PreferenceStore::instance().remove(QStringLiteral("user_rif"));
        PreferenceStore::instance().remove(QStringLiteral("draft_M1"));
        shell = std::make_unique<AppShell>(homeRouting());
        program.emplace(*shell);
        window = program->window;
        QVERIFY(window);
        // The program is started and awaited before the test waits for the window to be exposed.
        QCoro::waitFor(program->app.start());
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Resets run in reverse of construction: the program window was built over the shell, and both
    // use the database.
    void cleanup() {
        program.reset();
        shell.reset();
        db.reset();
        PreferenceStore::instance().remove(QStringLiteral("user_rif"));
    }

    void aWaitersOrderReachesTheAccountAndTheKitchen() {
        // Types V2, Carlos's RIF, into the identifier field and submits with Return.
        QTRY_VERIFY(shows(QStringLiteral("identifierField")));
        item(QStringLiteral("identifierField"))->forceActiveFocus();
        for (const char key : {'V', '2'})
            QTest::keyClick(window, key);
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(shows(QStringLiteral("mesaCard:M1")));
        click(QStringLiteral("mesaCard:M1"));

        // The catalogue: one water straight away, an ice cream with two flavours.
        QTRY_VERIFY(shows(QStringLiteral("productCard:P01")));
        // The water is added straight from its card, while the ice cream opens its detail so
        // flavours can be chosen.
        click(QStringLiteral("addButton"), item(QStringLiteral("productCard:B01")));
        click(QStringLiteral("productOpen"), item(QStringLiteral("productCard:P01")));
        QTRY_VERIFY(shows(QStringLiteral("flavour:Mango")));
        click(QStringLiteral("flavour:Fresa"));
        click(QStringLiteral("flavour:Mango"));
        click(QStringLiteral("addToCartButton"));
        // Two items: one water and one ice cream with its flavours.
        QTRY_COMPARE(text(QStringLiteral("cartCount")), QStringLiteral("2 ítems"));
        click(QStringLiteral("nextButton"));

        // The review: the ice cream goes first, with cheese on top.
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Revisar Orden • Mesa M1"));
        click(QStringLiteral("line:Helado"));
        QTRY_VERIFY(shows(QStringLiteral("prioritySwitch")));
        click(QStringLiteral("prioritySwitch"));
        // The extras button stays disabled until the extras have loaded, so clicking earlier would
        // do nothing.
        QTRY_VERIFY(item(QStringLiteral("addExtraButton"))->isEnabled()); // extras loaded
        click(QStringLiteral("addExtraButton"));
        QTRY_VERIFY(shows(QStringLiteral("extra:Queso")));
        click(QStringLiteral("extra:Queso"));
        // The extra picker closes once Queso is chosen.
        QTRY_VERIFY(!shows(QStringLiteral("extra:Queso")));
        click(QStringLiteral("editSave"));
        QTRY_VERIFY(!shows(QStringLiteral("editSave")));
        click(QStringLiteral("sendButton"));

        // Back on the floor, the table is taken.
        QTRY_VERIFY(qobject_cast<MesasScreen *>(shell->navigator()->top()));
        QTRY_COMPARE(text(QStringLiteral("stateLabel"), item(QStringLiteral("mesaCard:M1"))),
                     QStringLiteral("OCUPADA"));

        // The priority Helado is stored with tipvend 2 and its flavours and extra in desser. The
        // cheese becomes its own line, noted for Helado.
        const QList<QStringList> lines{{"B01", "1", "", "1"},
                                       {"P01", "1", "Fresa, Mango. Extra: Queso", "2"},
                                       {"X01", "1", "Extra para: Helado", "1"}};
        QCOMPARE(rows(QStringLiteral("SELECT codart, canven, desser, tipvend FROM detafavea WHERE "
                                     "codcli = 'M1' AND nrofave = 'FACTESPERA' ORDER BY codart")),
                 lines);
        // Base prices 10 + 40 + 2; only the water carries the 16 % rate.
        QCOMPARE(rows(QStringLiteral("SELECT subtotv, totivav, mtoefe, totcanv FROM maesfavea "
                                     "WHERE codcli = 'M1' AND nrofave = 'FACTESPERA'")),
                 (QList<QStringList>{{"52.00", "1.60", "53.60", "3"}}));
        // The header with tipfave 17 is the kitchen ticket. There must be exactly one, and its
        // lines must equal the account's.
        const QList<QStringList> tickets = rows(
            QStringLiteral("SELECT nrofave FROM maesfavea WHERE codcli = 'M1' AND tipfave = 17"));
        QCOMPARE(tickets.size(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT codart, canven, desser, tipvend FROM detafavea WHERE "
                                     "codcli = 'M1' AND nrofave = '%1' ORDER BY codart")
                          .arg(tickets.first().first())),
                 lines);
    }
};

QTEST_MAIN(TestOrderRoad)
#include "tst_order_road.moc"

// The order review's real view, rendered offscreen: two diners' cards, sending one of them
// (its button turns into a spinner and nothing leaves meanwhile), and an extra added from the
// edit dialog.

#include "screens/pre_order_fixture.h"
#include "support/admin_connection.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTest>

class TestPreOrderView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<PreOrderFixture> f;
    std::optional<ProgramWindow> program;

    // Waits until the review is on screen and still: clicks during the push would slide away.
    void waitShown() {
        QTRY_COMPARE(text(QStringLiteral("pageTitle")), QStringLiteral("Revisar Orden • Mesa M1"));
        QTRY_VERIFY(!item(QStringLiteral("screenStack"))->property("busy").toBool());
    }
    // Table M1 with a pizza, its extra and a soft drink for "General", and soft drinks for Ana.
    Person openTwoDiners() {
        const Person ana = f->separate(QStringLiteral("Ana"));
        f->open({f->line(QStringLiteral("A1"), 2),
                 f->line(QStringLiteral("X1"), 1, QStringLiteral("M1"),
                         QStringLiteral("Extra para: Pizza")),
                 f->line(QStringLiteral("A2"), 3, ana.id)},
                {PreOrderFixture::general(), ana});
        waitShown();
        return ana;
    }

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    void sendingOneOfTwoDiners() {
        const Person diner = openTwoDiners();
        QQuickItem *general = item(QStringLiteral("dinerCard:General"));
        QQuickItem *ana = item(QStringLiteral("dinerCard:Ana"));
        QVERIFY(general);
        QCOMPARE(text(QStringLiteral("dinerSummary"), general),
                 QStringLiteral("3 ítems • Total: Bs 25,52"));
        QCOMPARE(text(QStringLiteral("dinerSummary"), ana),
                 QStringLiteral("3 ítems • Total: Bs 8,70"));
        // The extra sits under its pizza, with its price.
        QQuickItem *extra = item(QStringLiteral("line:Queso"), general);
        QVERIFY(extra);
        QCOMPARE(text(QStringLiteral("linePrice"), extra), QStringLiteral("Bs 2,32"));

        AdminConnection other(f->base.db.name());
        // Another device holds Ana's account, so her lines wait on the way.
        other.exec(QStringLiteral("START TRANSACTION; SELECT * FROM mesaspv WHERE mesapvn = '%1' "
                                  "FOR UPDATE")
                       .arg(diner.id));
        click(QStringLiteral("sendButton"), ana);
        QTRY_VERIFY_WITH_TIMEOUT(f->base.db.lockWaits() > 0, 10000);
        QVERIFY(item(QStringLiteral("sendingSpinner"), ana));
        QVERIFY(!item(QStringLiteral("sendButton"), ana)->isEnabled());
        QVERIFY(!item(QStringLiteral("minusButton"), ana)->isEnabled());
        QVERIFY(item(QStringLiteral("sendButton"), general)->isEnabled());
        QVERIFY(!item(QStringLiteral("backButton"))->isEnabled());
        QVERIFY(!item(QStringLiteral("addMoreButton"))->isEnabled());
        QTest::keyClick(window, Qt::Key_Escape);
        QCOMPARE(f->shell.navigator()->top(), f->review.data());

        other.exec(QStringLiteral("COMMIT"));
        QTRY_VERIFY(!item(QStringLiteral("dinerCard:Ana")));
        QVERIFY(item(QStringLiteral("dinerCard:General")));
        QTRY_VERIFY(item(QStringLiteral("backButton"))->isEnabled());
        // Escape is the back action again.
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(f->shell.navigator()->depth(), 1);
    }

    // "Guardar" after "Añadir Extra" keeps the extra in the main line's notes.
    void extraFromTheEditDialog() {
        f->open({f->line(QStringLiteral("A1"), 1, QStringLiteral("M1"), QStringLiteral("Sin sal"))},
                {PreOrderFixture::general()});
        waitShown();
        click(QStringLiteral("line:Pizza"));
        QTRY_VERIFY(item(QStringLiteral("addExtraButton")));
        QTRY_VERIFY(item(QStringLiteral("addExtraButton"))->isEnabled());
        QCOMPARE(text(QStringLiteral("notesField")), QStringLiteral("Sin sal"));
        click(QStringLiteral("addExtraButton"));
        QTRY_VERIFY(item(QStringLiteral("extra:Queso")));
        click(QStringLiteral("extra:Queso"));
        QTRY_COMPARE(text(QStringLiteral("notesField")), QStringLiteral("Sin sal. Extra: Queso"));
        click(QStringLiteral("editSave"));
        QTRY_VERIFY(!item(QStringLiteral("editSave")));
        QTRY_COMPARE(text(QStringLiteral("lineNotes"), item(QStringLiteral("line:Pizza"))),
                     QStringLiteral("Notas: Sin sal. Extra: Queso"));
        QVERIFY(item(QStringLiteral("line:Queso")));
    }
};

QTEST_MAIN(TestPreOrderView)
#include "tst_pre_order_view.moc"

// The waiting list's real view, rendered offscreen against the real database: the cards and
// the empty list, and the add dialog with its checks, its failure and its "Añadir" held while
// the insert runs.

#include "screens/tst_waiting_list_fixture.h"
#include "support/admin_connection.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QQuickItem>
#include <QTest>

class TestWaitingListView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<WaitingListFixture> f;
    std::optional<ProgramWindow> program;

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        window->resize(400, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    // The first guest's card comes first with 1; seating them moves the next one up, and
    // cancelling the last leaves the empty list's text.
    void cardsInOrderOfArrival() {
        f->arrive("Familia Pérez", 4, 12 * 60 + 50);
        f->arrive("Carolina", 2, 60);
        f->open();
        QTRY_COMPARE(text("guestName"), QStringLiteral("Familia Pérez"));
        QCOMPARE(text("guestPosition"), QStringLiteral("1"));
        QCOMPARE(text("guestDetail"), QStringLiteral("4 personas - Esperando 12 min"));
        click("seatButton");
        QTRY_COMPARE(text("guestName"), QStringLiteral("Carolina"));
        QCOMPARE(text("guestPosition"), QStringLiteral("1"));
        click("cancelButton");
        QTRY_COMPARE(text("emptyText"), QStringLiteral("No hay nadie en la lista de espera."));
    }

    // Empty fields are named under them; a failed insert keeps what was typed; "Añadir" is
    // disabled while the insert runs, and the guest is listed once it is written.
    void addingAGuest() {
        f->open();
        QTRY_VERIFY(shows("emptyText"));
        click("addGuestButton");
        QTRY_VERIFY(shows("guestAdd"));
        click("guestAdd");
        QTRY_COMPARE(text("guestNameProblem"), QStringLiteral("Campo requerido"));
        QCOMPARE(text("guestCountProblem"), QStringLiteral("Campo requerido"));
        type("guestNameField", "Ana");
        type("guestCountField", "2");
        QTRY_VERIFY(!shows("guestNameProblem"));

        f->breakConnection();
        click("guestAdd");
        QTRY_VERIFY(f->shell.notices()->showing());
        QCOMPARE(takeNotices(*f->shell.notices()),
                 QStringList{"Error: Exception: No se pudo añadir al cliente a la lista."});
        QCOMPARE(text("guestNameField"), QStringLiteral("Ana"));
        QCOMPARE(text("guestCountField"), QStringLiteral("2"));
        f->mendConnection();

        AdminConnection other(f->base.db.name()); // holds the insert back
        other.exec(QStringLiteral("LOCK TABLES lista_espera WRITE"));
        click("guestAdd");
        QTRY_VERIFY(f->base.db.admin().isRunning(QStringLiteral("INSERT INTO lista_espera")));
        QTRY_VERIFY(!item("guestAdd")->isEnabled());
        other.exec(QStringLiteral("UNLOCK TABLES"));
        QTRY_VERIFY(!shows("guestAdd"));
        QTRY_COMPARE(text("guestName"), QStringLiteral("Ana"));
        QCOMPARE(f->rows(QStringLiteral("SELECT COUNT(*) FROM lista_espera")),
                 QList<QStringList>{{"1"}});
    }
};

QTEST_MAIN(TestWaitingListView)
#include "tst_waiting_list_view.moc"

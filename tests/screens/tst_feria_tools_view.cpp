// The fair notification center as the user sees it, over the kiosk: its rows, a row whose
// message is on its way, the reload button while it reloads, and a question from a row. With
// RESTAURANTE_SCREENSHOTS naming a folder, the center is saved there too.

#include "screens/feria_fixture.h"
#include "screens/feria_tools/feria_tools_dialogs.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>

// Shows the kiosk's fair notification center on screen and checks its items by their object names.
// init builds the fixture first and then the program window over the fixture's shell; cleanup
// destroys them in the reverse order. The tests set the sending and reloading flags on the
// center's row model directly, then check which buttons turn disabled or show a spinner. The
// ViewDriver lookups (item, shows, click, text) search the window that init sets.
class TestFeriaToolsView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<FeriaFixture> f;
    std::optional<ProgramWindow> program;

    // Does nothing unless RESTAURANTE_SCREENSHOTS is set. It waits for pending polish so the grab
    // shows the settled layout, then saves name.png in that folder and fails the test if the save
    // fails.
    void screenshot(const QString &name) {
        const QString folder = qEnvironmentVariable("RESTAURANTE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
    // Returns false both for a missing item and for a disabled one, so a negative check alone does
    // not tell which of the two it was.
    bool enabled(const QString &name) {
        QQuickItem *found = item(name);
        return found && found->isEnabled();
    }

private slots:
    void init() {
        f.emplace();
        program.emplace(f->shell);
        // The ViewDriver lookups search this window, so it must be set before any test body runs.
        window = program->window;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    void cleanup() {
        // The program was built over f->shell, so it is destroyed before the fixture.
        program.reset();
        f.reset();
    }

    void rowsShowWhatTheyAreDoing() {
        // Gives F1 and F2 a customer name and phone. Without them the center shows its empty
        // state, as noCustomerWaiting checks.
        f->exec(QStringLiteral(
            "UPDATE mesaspv SET NOMBRER = 'Ana Pérez', TELEFONOR = '584141234567' WHERE mesapvn "
            "= 'F1'; UPDATE mesaspv SET NOMBRER = 'Beto', TELEFONOR = '584241112233' WHERE "
            "mesapvn = 'F2'"));
        KioskoFeriaScreen &kiosk = f->openKiosk();
        kiosk.showFeriaNotificationCenter();
        // Waits for F2's button as the sign that the rows have rendered.
        QTRY_VERIFY(shows(QStringLiteral("notificar:F2")));
        // Held in a QPointer so the end of the test can wait for the request object to be deleted
        // after the center closes.
        QPointer<DialogRequest> center = f->dialogs.last;
        // This is the model the rows are bound to. The test sets its flags directly instead of
        // sending a real message.
        FeriaTableModel *rows = center->contentAs<NotificationCenterRequest>().rows;
        QVERIFY(enabled(QStringLiteral("notificar:F1")));
        QVERIFY(!shows(QStringLiteral("enviando:F1")));
        QVERIFY(enabled(QStringLiteral("centerReload")));
        screenshot(QStringLiteral("feria-notification-center"));

        // A message on its way: that row's button waits with a spinner, the other does not.
        rows->setSending(QStringLiteral("F1"), true);
        QTRY_VERIFY(!enabled(QStringLiteral("notificar:F1")));
        QVERIFY(shows(QStringLiteral("enviando:F1")));
        QVERIFY(enabled(QStringLiteral("notificar:F2")));
        QVERIFY(!shows(QStringLiteral("enviando:F2")));
        QVERIFY(enabled(QStringLiteral("entregar:F1")));
        // Reloading disables the header's reload button, which is checked next.
        rows->setReloading(true);
        QTRY_VERIFY(!enabled(QStringLiteral("centerReload")));
        screenshot(QStringLiteral("feria-notification-center-sending"));
        // Clearing both flags brings back the state checked before the message was sent.
        rows->setSending(QStringLiteral("F1"), false);
        rows->setReloading(false);
        QTRY_VERIFY(enabled(QStringLiteral("notificar:F1")));
        QVERIFY(!shows(QStringLiteral("enviando:F1")));
        QVERIFY(enabled(QStringLiteral("centerReload")));

        // "Marcar Entregado" asks first; meanwhile the row's button waits.
        click(QStringLiteral("entregar:F2"));
        QTRY_VERIFY(shows(QStringLiteral("confirmCancel")));
        QVERIFY(!enabled(QStringLiteral("entregar:F2")));
        click(QStringLiteral("confirmCancel"));
        QTRY_VERIFY(enabled(QStringLiteral("entregar:F2")));
        QTRY_VERIFY(!shows(QStringLiteral("confirmCancel")));
        // Cancelling writes nothing, so F2 keeps its customer name.
        QCOMPARE(f->scalar(QStringLiteral("SELECT NOMBRER FROM mesaspv WHERE mesapvn = 'F2'")),
                 QStringLiteral("Beto"));

        click(QStringLiteral("centerClose"));
        // Closing destroys the request, which nulls the QPointer.
        QTRY_VERIFY(!center);
        QVERIFY(!shows(QStringLiteral("notificar:F1")));
    }

    void noCustomerWaiting() {
        KioskoFeriaScreen &kiosk = f->openKiosk();
        kiosk.showFeriaNotificationCenter();
        QTRY_VERIFY(shows(QStringLiteral("feriaTablesEmpty")));
        // Reads the emptyText item found inside feriaTablesEmpty.
        QCOMPARE(text(QStringLiteral("emptyText"), item(QStringLiteral("feriaTablesEmpty"))),
                 QStringLiteral("No hay clientes en espera."));
    }
};

QTEST_MAIN(TestFeriaToolsView)
#include "tst_feria_tools_view.moc"

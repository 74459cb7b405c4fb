// The waiting list's logic against the real database: the list and its waits by the server's
// clock, adding with the form's checks, seating and cancelling, and the ways it went wrong: an
// outage shown as an empty list, failed changes kept silent, a double tap adding a guest twice,
// and reads overlapping.

#include "screens/tst_waiting_list_fixture.h"
#include "support/admin_connection.h"

#include <QPromise>
#include <QTest>
#include <ctime>

using Guests = QList<MySqlService::WaitingGuest>;

namespace {
// A read of the list as it is now, answered only once `gate` opens. `stage` becomes 1 once
// read, 2 once answered.
QCoro::Task<Guests> heldBack(WaitingListScreen::Reader read, QFuture<void> gate,
                             std::shared_ptr<int> stage) {
    auto reading = read();
    Guests guests = co_await reading;
    *stage = 1;
    co_await gate;
    *stage = 2;
    co_return guests;
}
} // namespace

class TestWaitingListFlows : public QObject {
    Q_OBJECT

    std::optional<WaitingListFixture> f;

    QStringList notices() { return takeNotices(*f->shell.notices()); }

private slots:
    // The device sits fourteen hours ahead of the database server: a wait measured with the
    // device's clock against an arrival stamped by the server would be off by hours.
    void initTestCase() {
        qputenv("TZ", "XYZ-14");
        tzset();
    }
    void init() { f.emplace(); }
    void cleanup() { f.reset(); }

    // Oldest first, numbered from 1, with whole minutes waited; guests who left are not listed.
    void listsTheWaitingGuestsByArrival() {
        f->arrive("Reciente", 2, 5);
        f->arrive("Familia Pérez", 4, 12 * 60 + 50);
        f->arrive("Sentado", 3, 40 * 60, "sentado");
        f->arrive("Cancelado", 3, 30 * 60, "cancelado");
        f->arrive("Carolina", 1, 61 * 60);
        WaitingListScreen &screen = f->open();
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(f->cards(), (QStringList{"1 Carolina | 1 personas - Esperando 61 min",
                                          "2 Familia Pérez | 4 personas - Esperando 12 min",
                                          "3 Reciente | 2 personas - Esperando 0 min"}));
        QCOMPARE(screen.title(), QStringLiteral("Lista de Espera"));
    }

    void anEmptyListSaysSo() {
        WaitingListScreen &screen = f->open();
        QCOMPARE(screen.loadState(), LoadState::Empty);
        QVERIFY(screen.failureText().isEmpty());
        QCOMPARE(notices(), QStringList());
    }

    void addingChecksTheForm_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("cantidad");
        QTest::addColumn<QString>("telefono");
        // The stored row "nombre|personas|telefono", or nothing when the dialog stays open.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("every field") << "Ana"
                                     << "3"
                                     << "+584141234567"
                                     << "Ana|3|+584141234567" << QStringList();
        QTest::newRow("no phone is no phone") << "Ana"
                                              << "2"
                                              << "  "
                                              << "Ana|2|NULL" << QStringList();
        QTest::newRow("a name of spaces as typed") << "   "
                                                   << "2"
                                                   << ""
                                                   << "   |2|NULL" << QStringList();
        QTest::newRow("no name") << ""
                                 << "2"
                                 << ""
                                 << "" << QStringList();
        QTest::newRow("no party size") << "Ana"
                                       << ""
                                       << ""
                                       << "" << QStringList();
        QTest::newRow("a letter in the party size")
            << "Ana"
            << "3a"
            << ""
            << "" << QStringList{"Error: La cantidad de personas debe ser un número entero."};
        QTest::newRow("nobody") << "Ana"
                                << "0"
                                << ""
                                << ""
                                << QStringList{
                                       "Error: La cantidad de personas debe ser al menos 1."};
    }

    // A guest who passes the checks is added and listed; otherwise the dialog stays open, with
    // the reason under the field or in a red notice, and nothing is written.
    void addingChecksTheForm() {
        QFETCH(QString, nombre);
        QFETCH(QString, cantidad);
        QFETCH(QString, telefono);
        QFETCH(QString, stored);
        QFETCH(QStringList, shown);
        WaitingListScreen &screen = f->open();
        QCOMPARE(AddGuestAnswer{.nombre = nombre}.nombreProblem(),
                 nombre.isEmpty() ? QStringLiteral("Campo requerido") : QString());
        QCOMPARE(AddGuestAnswer{.cantidad = cantidad}.cantidadProblem(),
                 cantidad.isEmpty() ? QStringLiteral("Campo requerido") : QString());

        auto flow = WaitingListScreenProbe::addGuest(screen);
        QPointer<DialogRequest> dialog = f->dialogs.last;
        QVERIFY(dialog);
        QCOMPARE(f->dialogs.components, QStringList{"AddGuestDialog"});
        QCOMPARE(f->dialogs.shown<AddGuestRequest>().screen, &screen);
        dialog->answer(QVariant::fromValue(
            AddGuestAnswer{.nombre = nombre, .cantidad = cantidad, .telefono = telefono}));
        if (stored.isEmpty()) {
            // The dialog stays; "Cancelar" takes it away once the flow listens again.
            QTRY_VERIFY((dialog && (dialog->dismiss(), true), !dialog));
        }
        f->run(std::move(flow));
        QVERIFY(!dialog);
        QCOMPARE(notices(), shown);
        const auto rows = f->rows(QStringLiteral(
            "SELECT CONCAT_WS('|', nombre_cliente, cantidad_personas, IFNULL(telefono_cliente, "
            "'NULL')) FROM lista_espera WHERE estado = 'en_espera'"));
        QCOMPARE(rows, stored.isEmpty() ? QList<QStringList>() : QList<QStringList>{{stored}});
        if (!stored.isEmpty())
            QCOMPARE(
                f->cards(),
                QStringList{
                    QStringLiteral("1 %1 | %2 personas - Esperando 0 min").arg(nombre, cantidad)});
    }

    // "Añadir" tapped again while the insert runs adds nobody more.
    void aDoubleTapAddsTheGuestOnce() {
        WaitingListScreen &screen = f->open();
        auto flow = WaitingListScreenProbe::addGuest(screen);
        QPointer<DialogRequest> dialog = f->dialogs.last;
        const QVariant answer =
            QVariant::fromValue(AddGuestAnswer{.nombre = "Ana", .cantidad = "2"});
        AdminConnection other(f->base.db.name()); // holds the insert back
        other.exec(QStringLiteral("LOCK TABLES lista_espera WRITE"));
        dialog->answer(answer);
        QTRY_VERIFY(screen.isAdding());
        QTRY_VERIFY(f->base.db.admin().isRunning(QStringLiteral("INSERT INTO lista_espera")));
        dialog->answer(answer);
        other.exec(QStringLiteral("UNLOCK TABLES"));
        f->run(std::move(flow));
        QVERIFY(!screen.isAdding());
        QVERIFY(!dialog);
        QCOMPARE(f->rows(QStringLiteral("SELECT COUNT(*) FROM lista_espera")),
                 QList<QStringList>{{"1"}});
        QCOMPARE(f->cards().size(), 1);
    }

    // A failed insert says why and leaves the dialog open for another try, which adds.
    void aFailedInsertKeepsTheDialog() {
        WaitingListScreen &screen = f->open();
        auto flow = WaitingListScreenProbe::addGuest(screen);
        QPointer<DialogRequest> dialog = f->dialogs.last;
        const QVariant answer =
            QVariant::fromValue(AddGuestAnswer{.nombre = "Ana", .cantidad = "2"});
        f->breakConnection();
        dialog->answer(answer);
        QTRY_VERIFY(f->shell.notices()->showing());
        QVERIFY(!screen.isAdding());
        QVERIFY(dialog && !dialog->isClosed());
        QCOMPARE(notices(),
                 QStringList{"Error: Exception: No se pudo añadir al cliente a la lista."});
        f->mendConnection();
        dialog->answer(answer);
        f->run(std::move(flow));
        QVERIFY(!dialog);
        QCOMPARE(f->cards(), QStringList{"1 Ana | 2 personas - Esperando 0 min"});
    }

    void seatingAndCancelling_data() {
        QTest::addColumn<bool>("seat");
        QTest::addColumn<bool>("outage");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("seat") << true << false << "sentado" << QStringList();
        QTest::newRow("cancel") << false << false << "cancelado" << QStringList();
        QTest::newRow("seat fails")
            << true << true << "en_espera"
            << QStringList{
                   "Error al sentar al cliente: Exception: No se pudo actualizar el estado del "
                   "cliente."};
        QTest::newRow("cancel fails")
            << false << true << "en_espera"
            << QStringList{
                   "Error al cancelar al cliente: Exception: No se pudo cancelar al cliente."};
    }

    // The first guest leaves and the rest move up; a change that fails says so and leaves the
    // list as it was.
    void seatingAndCancelling() {
        QFETCH(bool, seat);
        QFETCH(bool, outage);
        QFETCH(QString, estado);
        QFETCH(QStringList, shown);
        const int first = f->arrive("Primera", 2, 600);
        f->arrive("Segunda", 4, 120);
        WaitingListScreen &screen = f->open();
        if (outage)
            f->breakConnection();
        f->run(seat ? WaitingListScreenProbe::seat(screen, first)
                    : WaitingListScreenProbe::cancel(screen, first));
        QCOMPARE(notices(), shown);
        f->mendConnection();
        QCOMPARE(
            f->rows(
                QStringLiteral("SELECT estado FROM lista_espera WHERE id_espera = %1").arg(first)),
            QList<QStringList>{{estado}});
        const QStringList cards = f->cards();
        QCOMPARE(cards.size(), outage ? 2 : 1);
        QVERIFY(cards.first().startsWith(outage ? "1 Primera" : "1 Segunda"));
        QVERIFY(screen.guests().first().busy == false);
    }

    // A first read that fails shows the error panel, not an empty list; "Reintentar" reads
    // again. A refresh that fails later keeps the list shown and says so.
    void anOutageIsNotAnEmptyList() {
        f->arrive("Ana", 2, 60);
        f->breakConnection();
        WaitingListScreen &screen = f->open();
        QCOMPARE(screen.loadState(), LoadState::Failed);
        QCOMPARE(screen.failureText(), QStringLiteral("No se pudo obtener la lista de espera."));
        QCOMPARE(notices(),
                 QStringList{"Error al cargar la lista: No se pudo obtener la lista de espera."});

        f->mendConnection();
        screen.retry();
        QCOMPARE(screen.loadState(), LoadState::Loading);
        QTRY_COMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(f->cards(), QStringList{"1 Ana | 2 personas - Esperando 1 min"});

        f->breakConnection();
        f->run(WaitingListScreenProbe::fetch(screen));
        QCOMPARE(screen.loadState(), LoadState::Ready);
        QCOMPARE(f->cards(), QStringList{"1 Ana | 2 personas - Esperando 1 min"});
        QCOMPARE(notices(),
                 QStringList{"Error al cargar la lista: No se pudo obtener la lista de espera."});
    }

    // A tick while a read runs starts no other; a read asked for meanwhile is the one shown,
    // and the late answer of the first is dropped.
    void readsNeverOverlapOnATickAndTheNewestWins() {
        f->arrive("Ana", 2, 60);
        WaitingListScreen &screen = f->open();
        QPromise<void> gate;
        gate.start();
        auto stage = std::make_shared<int>(0);
        auto calls = std::make_shared<int>(0);
        WaitingListScreen::Reader &reader = WaitingListScreenProbe::reader(screen);
        reader = [read = reader, gate = gate.future(), stage, calls] {
            return ++*calls == 1 ? heldBack(read, gate, stage) : read();
        };
        WaitingListScreenProbe::refreshTick(screen); // held back with Ana alone
        QTRY_COMPARE(*stage, 1);
        WaitingListScreenProbe::refreshTick(screen);
        QCOMPARE(*calls, 1);

        f->arrive("Beto", 3, 30);
        f->run(WaitingListScreenProbe::fetch(screen));
        QCOMPARE(*calls, 2);
        QCOMPARE(f->cards().size(), 2);

        gate.finish();
        QTRY_COMPARE(*stage, 2);
        QCOMPARE(f->cards().size(), 2);
        WaitingListScreenProbe::refreshTick(screen);
        QCOMPARE(*calls, 3);
    }
};

QTEST_MAIN(TestWaitingListFlows)
#include "tst_waiting_list_flows.moc"

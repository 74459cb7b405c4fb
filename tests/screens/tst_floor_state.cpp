// The table floor's state against the real database: the full load, the status poll with its
// alerts and notices, the connection status, the filters, counts and sorting, and the cards.

#include "app/theme.h"
#include "screens/floor_fixture.h"
#include "screens/mesas_screen/mesas_poll.h"
#include "services/draft_service.h"

#include <QSignalSpy>
#include <QTest>

// Qt Test case that drives the table floor against a real database through a FloorFixture; init
// builds a fresh fixture for each test and cleanup destroys it, so no test sees another's tables,
// floor or notices.
class TestFloorState : public QObject {
    Q_OBJECT

    std::optional<FloorFixture> f;

    // Drafts live in PreferenceStore under "draft_" plus the table code, outside the fixture's
    // lifetime, so they are removed both before and after each test; otherwise a draft saved for
    // D1 in one test would give D1 a customer name in the next.
    void clearDrafts() {
        for (const char *code : {"D1", "D2", "A1", "M1"})
            PreferenceStore::instance().remove(QStringLiteral("draft_") + QLatin1String(code));
    }
    // The code is placed inside single quotes in the SQL text, so callers pass a bare code such as
    // M2, and the alerta value is written as a number.
    void setAlerta(const QString &code, int alerta) {
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = %1 WHERE mesapvn = '%2'")
                    .arg(alerta)
                    .arg(code));
    }
    // Turns each alert into "code/type", so a table M1 with alerta 2 becomes "M1/2" and whole
    // alert lists can be compared as string lists.
    QStringList alertsOf(const QList<AlertMessage> &alerts) {
        QStringList list;
        for (const AlertMessage &alert : alerts)
            list << QStringLiteral("%1/%2").arg(alert.mesapvn).arg(alert.alertType);
        return list;
    }
    // Labels of the filter chips in the order the floor gives them, counts included, such as
    // "Todas (3)".
    QStringList chipLabels() {
        QStringList labels;
        for (const FilterChip &chip : f->floor->chips())
            labels << chip.label;
        return labels;
    }

private slots:
    // The fixture is built before the drafts are cleared, so each test starts from a new floor and
    // an empty draft store.
    void init() {
        f.emplace();
        clearDrafts();
    }
    // Resetting the optional destroys the fixture and its floor before the stored drafts are
    // cleared.
    void cleanup() {
        f.reset();
        clearDrafts();
    }

    // Builds the screen by hand instead of calling open(), so the state can be checked before the
    // first load has finished.
    void openingStartsTheLoadAndThePoll() {
        f->addTable(QStringLiteral("M1"));
        auto *floor = new MesasScreen(f->shell, FloorFixture::administrator());
        f->shell.navigator()->replaceAll(floor);
        // The fixture helpers act on f->floor, so it must point at the screen built here.
        f->floor = floor;
        // Nothing is loaded yet: placeholders, status being checked.
        QCOMPARE(floor->loadState(), LoadState::Loading);
        QCOMPARE(floor->connectionLabel(), QStringLiteral("Verificando..."));
        // The poll starts together with the load, not after it, and repeats every 4000 ms.
        QVERIFY(MesasScreenProbe::isPolling(*floor));
        QCOMPARE(MesasScreenProbe::pollInterval(*floor), 4000);
        // After the load, the state turns Ready and the label changes from "Verificando..." to
        // "Conectado".
        QVERIFY(f->waitLoaded());
        QCOMPARE(floor->loadState(), LoadState::Ready);
        QCOMPARE(floor->connectionLabel(), QStringLiteral("Conectado"));
        QCOMPARE(floor->title(), QStringLiteral("Mesas - Ana"));
    }

    // M1 already carries alerta 2 when the floor first loads, while M2 starts without an alert.
    void pollAnnouncesOnlyAlertsThatAreNew() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta, ubicamesa"),
                    QStringLiteral("2, 'Salón'"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->open();
        // Right after open() no poll has run yet, so the alert list is still empty.
        QVERIFY(f->state().activeAlerts.isEmpty());

        // An alert present at the first load is listed, not announced.
        f->poll();
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"M1/2"});
        QCOMPARE(f->floor->alertCount(), 1);
        QCOMPARE(f->takeNotices(), QStringList());

        // Each pair holds the alerta written to M2 and the notice expected from the next poll,
        // where empty means none. Traced: 2 is announced; 2 again is already listed and stays
        // silent; 3 is a new type and is announced; going back to 2 is announced again; 4 and 5
        // are announced; 1 removes M2 from the alerts without any notice.
        const QList<std::pair<int, QString>> steps{
            {2, "🚨 ¡Mesa M2 solicita mesero!"},
            {2, {}}, // unchanged: already listed
            {3, "🧾 Mesa M2 solicitó Pre-Cuenta"},
            {2, "🚨 ¡Mesa M2 solicita mesero!"},
            {4, "🪑 Mesa M2 Ocupándose"},
            {5, "📱 Mesa M2 generó QR"},
            {1, {}},
        };
        for (const auto &[alerta, notice] : steps) {
            setAlerta(QStringLiteral("M2"), alerta);
            f->poll();
            QCOMPARE(f->takeNotices(), notice.isEmpty() ? QStringList() : QStringList{notice});
        }
        // After the last step only the alert that was there from the start remains, and the status
        // stays connected through all the polls.
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"M1/2"});
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::connected);
    }

    // Maps each alerta value to the icon and palette colour its notice must use.
    void alertNoticeLooksAndActsAsSpecified_data() {
        QTest::addColumn<int>("alerta");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        QTest::newRow("waiter call") << 2 << "notifications_active" << palette::orange800;
        QTest::newRow("pre-bill") << 3 << "receipt_long" << palette::teal600;
        QTest::newRow("occupying") << 4 << "event_seat" << palette::amber700;
        QTest::newRow("QR") << 5 << "qr_code" << palette::indigo700;
    }

    // Checks both how an alert notice looks and what its "VER" action does, once for each alert
    // type.
    void alertNoticeLooksAndActsAsSpecified() {
        QFETCH(int, alerta);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->open();
        // A filter other than todas and a chosen location are set first, so the test can show that
        // "VER" resets the filter but keeps the location.
        f->floor->selectFilter(int(MesaFilterStatus::libres));
        f->floor->selectUbicacion(QStringLiteral("Salón"));
        setAlerta(QStringLiteral("M1"), alerta);
        f->poll();

        const std::optional<Notice> &notice = f->shell.notices()->current();
        QVERIFY(notice);
        QCOMPARE(notice->icon, icon);
        QCOMPARE(notice->color, color);
        QVERIFY(notice->bold);
        // Alert notices last 4000 ms and are bold; the "nothing pending" notice further down lasts
        // 2000 ms.
        QCOMPARE(notice->duration, std::chrono::milliseconds(4000));
        QCOMPARE(notice->actionLabel, QStringLiteral("VER"));
        // "VER" shows every table of the location.
        f->shell.notices()->triggerAction();
        QCOMPARE(f->state().currentFilter, MesaFilterStatus::todas);
        QCOMPARE(f->state().selectedUbicacion, QStringLiteral("Salón"));
    }

    // M1 is in Salón while the chosen location is Terraza, so its alert lands in activeAlerts
    // without any notice.
    void alertsOfOtherLocationsAreListedButNeverAnnounced() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->addTable(QStringLiteral("T1"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->open();
        f->floor->selectUbicacion(QStringLiteral("Terraza"));
        setAlerta(QStringLiteral("M1"), 2);
        f->poll();
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"M1/2"});
        QCOMPARE(f->takeNotices(), QStringList());
        // The bell counts the alerts of the location only.
        QCOMPARE(f->floor->alertCount(), 0);
        // With a count of 0, asking for the alerts gives a short text notice and opens no dialog.
        f->floor->showAlerts();
        QCOMPARE(f->shell.notices()->text(),
                 QStringLiteral("No hay alertas pendientes para esta ubicación"));
        QCOMPARE(f->shell.notices()->current()->duration, std::chrono::milliseconds(2000));
        QVERIFY(f->dialogs.components.isEmpty());
        // Drops that notice, so the next takeNotices sees only what the later steps produce.
        f->takeNotices();

        // Choosing that location later announces nothing either.
        f->floor->selectUbicacion(QStringLiteral("Salón"));
        // Once Salón is chosen, the bell counts M1's alert, but the alert is already listed, so
        // the next poll announces nothing.
        QCOMPARE(f->floor->alertCount(), 1);
        f->poll();
        QCOMPARE(f->takeNotices(), QStringList());
        // An empty string clears the location to nullopt, and with no location every listed alert
        // counts toward the bell.
        f->floor->selectUbicacion(QString());
        QCOMPARE(f->state().selectedUbicacion, std::nullopt);
        QCOMPARE(f->floor->alertCount(), 1);
    }

    // Each row pairs a statement that makes the status poll fail with one that undoes it; the
    // repairs apply to every row of mesaspv or restore the column with a default.
    void failedPollOnlyTurnsTheStatusDisconnected_data() {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("repair");
        QTest::newRow("RESERVA is NULL") << "UPDATE mesaspv SET RESERVA = NULL WHERE mesapvn = 'M2'"
                                         << "UPDATE mesaspv SET RESERVA = 1";
        QTest::newRow("RESERVA column gone") << "ALTER TABLE mesaspv DROP COLUMN RESERVA"
                                             << "ALTER TABLE mesaspv ADD COLUMN RESERVA INT "
                                                "NULL DEFAULT 1";
        QTest::newRow("alerta is not an integer")
            << "ALTER TABLE mesaspv MODIFY alerta VARCHAR(5)"
            << "ALTER TABLE mesaspv MODIFY alerta INT NULL DEFAULT 1";
    }

    // The M1 alert from the first good poll and the table list are kept as the baseline that a
    // failed poll must not touch.
    void failedPollOnlyTurnsTheStatusDisconnected() {
        QFETCH(QString, breakage);
        QFETCH(QString, repair);
        f->addTable(QStringLiteral("M1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->addTable(QStringLiteral("M2"));
        f->open();
        f->poll();
        const QList<MesaPv> before = f->state().allMesas;

        f->exec(breakage);
        // The change to alerta 3 is written while the poll is failing; it must not show until a
        // later good poll reads it.
        setAlerta(QStringLiteral("M1"), 3);
        f->poll();
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::disconnected);
        QCOMPARE(f->floor->connectionLabel(), QStringLiteral("Fuera de línea"));
        // The cards are the last known state, and say of when.
        QVERIFY(f->floor->stale());
        // staleSince is "Datos de las " followed by the time of the last good update in HH:mm.
        QCOMPARE(f->floor->staleSince(),
                 QStringLiteral("Datos de las ") +
                     f->state().lastUpdate.toString(QStringLiteral("HH:mm")));
        QCOMPARE(f->state().allMesas, before);
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"M1/2"});
        QCOMPARE(f->takeNotices(), QStringList());

        // The next good poll reconnects on its own.
        f->exec(repair);
        // The first poll after the repair reconnects and picks up the pending change from 2 to 3,
        // which is announced as a pre-bill request.
        f->poll();
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::connected);
        QVERIFY(!f->floor->stale());
        QCOMPARE(f->floor->staleSince(), QString());
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"M1/3"});
        QCOMPARE(f->takeNotices(), QStringList{"🧾 Mesa M1 solicitó Pre-Cuenta"});
    }

    // Covers another device linking and then releasing tables: the change shows in this floor's
    // list, and applyStatusPoll decides when a full load is needed.
    void anotherDevicesLinksAndReleasesShowWithinOnePoll() {
        for (const char *code : {"L1", "L2", "L3"})
            f->addTable(QString::fromLatin1(code));
        f->open();
        // With statusm 0 and origin L1, L2 is joined to L1; it leaves the list and L1's card names
        // it in linkedTables.
        f->exec(QStringLiteral("UPDATE mesaspv SET statusm = 0, origen_mesapvn = 'L1' WHERE "
                               "mesapvn = 'L2'"));
        f->poll();
        // QTRY_COMPARE retries because the new list comes from the full load that the poll asks
        // for, not from the poll itself.
        QTRY_COMPARE(f->shownCodes(), (QStringList{"L1", "L3"}));
        QCOMPARE(f->floor->mesas()->cards().first().linkedTables, QStringLiteral("L2"));

        f->exec(QStringLiteral("UPDATE mesaspv SET statusm = 1, origen_mesapvn = NULL"));
        f->poll();
        QTRY_COMPARE(f->shownCodes(), (QStringList{"L1", "L2", "L3"}));
        QVERIFY(f->floor->mesas()->cards().first().linkedTables.isEmpty());

        // Only a change of the visible tables asks for a full load.
        QList<MesaStatus> statuses;
        for (const char *code : {"L1", "L2", "L3"})
            statuses.append({QString::fromLatin1(code), 1, 1, 1, 0});
        // A poll whose codes match the shown tables leaves the structure unchanged. Dropping L3
        // changes it, and so does L9: the list L1, L2, L9 still has three entries, which shows
        // that the codes are compared and not the count.
        QVERIFY(!applyStatusPoll(f->state(), statuses).structureChanged);
        statuses.removeLast();
        QVERIFY(applyStatusPoll(f->state(), statuses).structureChanged);
        statuses.append({QStringLiteral("L9"), 1, 1, 1, 0});
        QVERIFY(applyStatusPoll(f->state(), statuses).structureChanged);
    }

    // After the load, M2 is deleted, M1 gets an open account and every table gets RESERVA 9, so
    // one poll meets all three changes.
    void pollReadsOccupancyAndNoticesATableThatWent() {
        f->addTable(QStringLiteral("M1"));
        f->addTable(QStringLiteral("M2"));
        f->open();
        f->exec(QStringLiteral("DELETE FROM mesaspv WHERE mesapvn = 'M2'"));
        f->addOpenAccount(QStringLiteral("M1"));
        f->exec(QStringLiteral("UPDATE mesaspv SET RESERVA = 9"));
        f->poll();
        // The poll alone updates the occupancy and the reservation value of M1, and its card reads
        // OCUPADA.
        QVERIFY(f->mesa(QStringLiteral("M1"))->isOcupada);
        QCOMPARE(f->mesa(QStringLiteral("M1"))->reserva, 9);
        QCOMPARE(f->floor->mesas()->cards().first().label, QStringLiteral("OCUPADA"));
        // A table gone since the full load: the floor loads again.
        QTRY_COMPARE(f->shownCodes(), QStringList{"M1"});
    }

    void failedLoadShowsTheErrorUntilAReloadSucceeds() {
        // Renaming the table makes the full load fail, and the error text names the missing table.
        f->exec(QStringLiteral("RENAME TABLE mesaspv TO mesaspv_fuera"));
        f->open();
        QCOMPARE(f->floor->loadState(), LoadState::Failed);
        QVERIFY(f->state().error->contains(QStringLiteral("mesaspv")));
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::disconnected);
        f->poll(); // polls publish nothing before a first load
        QCOMPARE(f->floor->loadState(), LoadState::Failed);

        f->exec(QStringLiteral("RENAME TABLE mesaspv_fuera TO mesaspv"));
        f->addTable(QStringLiteral("M1"));
        // After the table is restored, a reload clears the error and reconnects.
        f->reload();
        QCOMPARE(f->floor->loadState(), LoadState::Ready);
        QCOMPARE(f->state().error, std::nullopt);
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::connected);

        // A failed refresh over a loaded floor keeps the grid; only the status changes.
        f->exec(QStringLiteral("RENAME TABLE mesaspv TO mesaspv_fuera"));
        // Counts the state publications of a failed background reload; exactly one is expected,
        // without a "checking" state in between.
        QSignalSpy loading(f->floor, &MesasScreen::stateChanged);
        f->reload();
        QCOMPARE(f->floor->loadState(), LoadState::Ready);
        QCOMPARE(f->shownCodes(), QStringList{"M1"});
        QCOMPARE(f->floor->connectionLabel(), QStringLiteral("Fuera de línea"));
        QCOMPARE(loading.count(), 1); // no "checking" in between
        // A background refresh that fails shows no notice.
        QCOMPARE(f->takeNotices(), QStringList());

        // Asked for by the user, the same failure says so.
        QCoro::waitFor(MesasScreenProbe::menuAction(*f->floor, MenuPrincipalAcciones::actualizar));
        const QStringList notices = f->takeNotices();
        QCOMPARE(notices.size(), 1);
        // QVERIFY2 prints the actual notice if the prefix does not match.
        QVERIFY2(notices.first().startsWith(
                     QStringLiteral("Error al actualizar las mesas: Exception: ")),
                 qPrintable(notices.first()));
        QCOMPARE(f->shownCodes(), QStringList{"M1"});
    }

    // With no tables at all, the load ends Empty yet connected.
    void emptyRestaurantLoadsAndPollsPublishNothing() {
        f->open();
        QCOMPARE(f->floor->loadState(), LoadState::Empty);
        QCOMPARE(f->state().connectionStatus, ConnectionStatus::connected);
        QCOMPARE(f->floor->mesas()->rowCount(), 0);
        QSignalSpy published(f->floor, &MesasScreen::stateChanged);
        f->poll();
        // A poll that finds nothing new publishes no state.
        QCOMPARE(published.count(), 0);
    }

    // An invalid name means no entry for D1 is expected, while an empty string means an entry with
    // an empty name. The rows show that the "Nombre:" label matches in any case and on any line,
    // that the name is trimmed, and that names are taken only for tipomesa 2 and 3 when the table
    // is not occupied.
    void loadListsLocationsAndDraftCustomerNames_data() {
        QTest::addColumn<int>("tipomesa");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<QString>("deliveryInfo");
        QTest::addColumn<QVariant>("name"); // invalid: no entry
        QTest::newRow("as the delivery dialog writes it")
            << 2 << false << "Nombre: Juan Pérez\nDireccion: Calle 1\nTeléfono: 0414"
            << QVariant("Juan Pérez");
        QTest::newRow("label in capitals, blanks around the name")
            << 2 << false << "NOMBRE:    Ana María   \nDireccion: x" << QVariant("Ana María");
        QTest::newRow("name on a later line")
            << 2 << false << "Direccion: x\nnombre:Luis" << QVariant("Luis");
        QTest::newRow("no name line")
            << 2 << false << "Direccion: Calle 1\nTeléfono: 1" << QVariant();
        QTest::newRow("empty name") << 2 << false << "Nombre: \nDireccion: x" << QVariant("");
        QTest::newRow("occupied delivery table") << 2 << true << "Nombre: Juan" << QVariant();
        QTest::newRow("open table") << 3 << false << "Nombre: Rosa" << QVariant("Rosa");
        QTest::newRow("plain table") << 1 << false << "Nombre: Rosa" << QVariant();
    }

    // H1 is hidden by statusm 0 but its location Barra still counts, and M3's empty location is
    // left out of allUbicaciones.
    void loadListsLocationsAndDraftCustomerNames() {
        QFETCH(int, tipomesa);
        QFETCH(bool, occupied);
        QFETCH(QString, deliveryInfo);
        QFETCH(QVariant, name);
        f->addTable(QStringLiteral("D1"), QStringLiteral("tipomesa, ubicamesa"),
                    QStringLiteral("%1, 'Terraza'").arg(tipomesa));
        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm, ubicamesa"),
                    QStringLiteral("0, 'Barra'"));
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->addTable(QStringLiteral("M2"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->addTable(QStringLiteral("M3"), QStringLiteral("ubicamesa"), QStringLiteral("''"));
        if (occupied)
            f->addOpenAccount(QStringLiteral("D1"));
        // The draft is saved with the delivery text before the floor opens, so the full load reads
        // it.
        await(DraftService().saveDraft(QStringLiteral("D1"), {}, deliveryInfo));
        f->open();

        // Hidden tables count; empty locations do not; sorted by character codes.
        QCOMPARE(f->state().allUbicaciones, (QStringList{"Barra", "Salón", "Terraza"}));
        const QHash<QString, QString> &names = f->state().draftCustomerNames;
        QCOMPARE(names.contains(QStringLiteral("D1")), name.isValid());
        if (name.isValid())
            QCOMPARE(names.value(QStringLiteral("D1")), name.toString());
    }

    void countsAndListsFollowTheFilterAndTheView_data() {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("shown");
        // Stores the filter as int because the data column is declared as int; the test passes the
        // int back to selectFilter.
        const auto row = [](const char *name, bool administrator, MesaFilterStatus filter,
                            QStringList shown) {
            QTest::newRow(name) << administrator << int(filter) << shown;
        };
        using enum MesaFilterStatus;
        // The administrator sees all twelve visible tables. The waiter's list lacks A1, D1 and D2,
        // giving nine, yet its Todas chip says 10 because open tables such as A1 are still
        // counted.
        row("admin todas", true, todas,
            {"A1", "C1", "D1", "D2", "F1", "F2", "L1", "L2", "O1", "P1", "PC", "R1"});
        row("waiter todas", false, todas, {"C1", "F1", "F2", "L1", "L2", "O1", "P1", "PC", "R1"});
        row("libres", false, libres, {"L1", "L2"});
        row("ocupadas", false, ocupadas, {"O1", "PC"});
        row("pendientes", false, pendientes, {"P1"});
        row("precuenta", false, precuenta, {"PC"});
        row("admin delivery", true, delivery, {"D1", "D2"});
        row("reservadas", false, reservadas, {"R1"});
        row("admin abiertas", true, mesaAbierta, {"A1"});
        // The waiter view lists no open tables even though its Abiertas chip counts 1.
        row("waiter abiertas", false, mesaAbierta, {});
        row("feria", false, feria, {"F1", "F2"});
        row("cortesia", false, mesaCortesia, {"C1"});
    }

    void countsAndListsFollowTheFilterAndTheView() {
        QFETCH(bool, administrator);
        QFETCH(int, filter);
        QFETCH(QStringList, shown);
        // Plain tables whose kind is changed below: PC gets alerta 3, D2 gets tipomesa 2 and F2
        // gets tipomesa 8.
        for (const char *code : {"L1", "L2", "O1", "PC", "D2", "F2"})
            f->addTable(QString::fromLatin1(code));
        f->addTable(QStringLiteral("P1"), QStringLiteral("alerta"), QStringLiteral("2"));
        f->exec(QStringLiteral("UPDATE mesaspv SET alerta = 3 WHERE mesapvn = 'PC'"));
        f->exec(QStringLiteral("UPDATE mesaspv SET tipomesa = 2 WHERE mesapvn = 'D2'"));
        f->exec(QStringLiteral("UPDATE mesaspv SET tipomesa = 8 WHERE mesapvn = 'F2'"));
        f->addTable(QStringLiteral("D1"), QStringLiteral("tipomesa"), QStringLiteral("2"));
        f->addTable(QStringLiteral("A1"), QStringLiteral("tipomesa"), QStringLiteral("3"));
        // F1 counts as feria only because of its 'Feria' location, next to F2 with tipomesa 8.
        f->addTable(QStringLiteral("F1"), QStringLiteral("ubicamesa"), QStringLiteral("'Feria'"));
        f->addTable(QStringLiteral("C1"), QStringLiteral("tipomesa"), QStringLiteral("9"));
        f->addTable(QStringLiteral("R1"));
        // H1 is joined to L1 with statusm 0, so it appears in no list and no count.
        f->addTable(QStringLiteral("H1"), QStringLiteral("statusm, origen_mesapvn"),
                    QStringLiteral("0, 'L1'"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Luisa"));
        // D2 and F2 also get open accounts, yet Ocupadas counts only O1 and PC.
        for (const char *code : {"O1", "PC", "D2", "F2"})
            f->addOpenAccount(QString::fromLatin1(code));
        f->open(administrator ? FloorFixture::administrator() : FloorFixture::waiter());

        f->floor->selectFilter(filter);
        QCOMPARE(f->shownCodes(), shown);
        // A filter that shows nothing turns the load state to Empty, not Ready.
        QCOMPARE(f->floor->loadState(), shown.isEmpty() ? LoadState::Empty : LoadState::Ready);
        // The counts do not depend on the filter; "Todas" counts open tables in both views
        // and delivery tables in the administrator's only; only the administrator has
        // "Delivery".
        QStringList labels{administrator ? "Todas (12)" : "Todas (10)",
                           "Libres (2)",
                           "Ocupadas (2)",
                           "Pendientes (1)",
                           "Pre-cuenta (1)",
                           "Delivery (2)",
                           "Reservadas (1)",
                           "Abiertas (1)",
                           "Feria (2)",
                           "Cortesía (1)"};
        // Index 5 is "Delivery (2)", the chip the waiter view lacks.
        if (!administrator)
            labels.removeAt(5);
        QCOMPARE(chipLabels(), labels);
    }

    // Choosing a location narrows the list but leaves every chip count as it was.
    void locationFilterKeepsTheCounts() {
        f->addTable(QStringLiteral("M1"), QStringLiteral("ubicamesa"), QStringLiteral("'Salón'"));
        f->addTable(QStringLiteral("T1"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->addTable(QStringLiteral("T2"), QStringLiteral("ubicamesa"), QStringLiteral("'Terraza'"));
        f->open();
        const QStringList counts = chipLabels();
        QCOMPARE(counts.first(), QStringLiteral("Todas (3)"));
        QCOMPARE(counts.last(), QStringLiteral("Cortesía")); // no count when 0
        f->floor->selectUbicacion(QStringLiteral("Terraza"));
        QCOMPARE(f->shownCodes(), (QStringList{"T1", "T2"}));
        QCOMPARE(chipLabels(), counts);
        f->floor->selectUbicacion(QString());
        QCOMPARE(f->shownCodes(), (QStringList{"M1", "T1", "T2"}));

        // Tapping the selected chip again changes nothing.
        QSignalSpy published(f->floor, &MesasScreen::stateChanged);
        f->floor->selectFilter(int(MesaFilterStatus::todas));
        QCOMPARE(published.count(), 0);
    }

    void namesSortByCharacterCodes() {
        for (const char *code : {"2", "10", "1"})
            f->addTable(QString::fromLatin1(code));
        f->open();
        // Codes sort by character code, so "10" comes before "2"; toggleSort reverses that order.
        QCOMPARE(f->shownCodes(), (QStringList{"1", "10", "2"}));
        const int grid = f->floor->gridKey();
        f->floor->toggleSort();
        QCOMPARE(f->shownCodes(), (QStringList{"2", "10", "1"}));
        // The grid key goes up by one on each sort change.
        QCOMPARE(f->floor->gridKey(), grid + 1); // a new grid, back at the top
    }

    void filteredListIsRecomputedOnlyWhenItsInputsChange() {
        f->addTable(QStringLiteral("M1"));
        f->addTable(QStringLiteral("M2"));
        f->open();
        // The filtered list is implicitly shared, so isSharedWith shows whether it was recomputed
        // or kept.
        const QList<MesaPv> first = MesasScreenProbe::filteredMesas(*f->floor);
        // A change elsewhere in the state keeps the list.
        MesasScreenProbe::publish(*f->floor, {.connectionStatus = ConnectionStatus::checking});
        QVERIFY(MesasScreenProbe::filteredMesas(*f->floor).isSharedWith(first));
        // A poll gives a new table list, hence a new filtered list.
        f->poll();
        const QList<MesaPv> &afterPoll = MesasScreenProbe::filteredMesas(*f->floor);
        // The poll brings a new table list, so the filtered list is rebuilt as new data with equal
        // contents.
        QVERIFY(!afterPoll.isSharedWith(first));
        QCOMPARE(afterPoll, first);
    }

    // Two active reservations list R1 twice in the full load, but its alert is listed once and
    // announced once.
    void tableListedTwiceRaisesOneAlert() {
        // A table with two active reservations comes twice in the full load.
        f->addTable(QStringLiteral("R1"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Luisa"));
        f->addReservation(QStringLiteral("R1"), QStringLiteral("Pedro"));
        f->open();
        QCOMPARE(f->shownCodes(), (QStringList{"R1", "R1"}));
        setAlerta(QStringLiteral("R1"), 2);
        f->poll();
        QCOMPARE(alertsOf(f->state().activeAlerts), QStringList{"R1/2"});
        QCOMPARE(f->takeNotices(), QStringList{"🚨 ¡Mesa R1 solicita mesero!"});
    }
};

// QTEST_MAIN generates main to run the private slots, and the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFloorState)
#include "tst_floor_state.moc"

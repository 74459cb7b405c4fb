/*
 * Tests the customer and fair-table methods of MySqlService against a real test database. Each
 * test function gets a new ServiceFixture from init, and cleanup destroys it, so no rows or
 * captured output carry over between tests. A test seeds rows through db->admin(), calls an
 * asynchronous service method, and then either awaits the result or reads the failure text with
 * failureOf, which is empty when the call succeeded. It then checks the returned values, the rows
 * left in the database and the diagnostic lines captured on console. Data-driven tests pair a
 * _data function that declares columns and rows with a test body that reads each row through
 * QFETCH.
 */
#include "services/mysql_service.h"
#include "support/service_fixture.h"

#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <optional>

class TestCustomers : public QObject {
    Q_OBJECT

    std::optional<ServiceFixture> fixture;
    // Non-owning pointers into the current fixture; they are valid only between init and cleanup
    // and must be taken again after every emplace.
    TestDatabase *db = nullptr;
    DiagnosticsCapture *console = nullptr;
    MySqlService *service = nullptr;

    // Inserts fair tables coded F1 to Fcount with tipomesa 8, so addFairTables(3) gives F1, F2 and
    // F3, and a count of 0 inserts nothing.
    void addFairTables(int count) {
        for (int i = 1; i <= count; ++i)
            db->admin().exec(QStringLiteral("INSERT INTO mesaspv (mesapv, mesapvn, tipomesa, "
                                            "ubicamesa) VALUES ('F%1', 'F%1', 8, 'Feria')")
                                 .arg(i));
    }

private slots:
    // emplace builds a new fixture for each test, and the cached pointers are refreshed because
    // the previous fixture's members died in cleanup.
    void init() {
        fixture.emplace();
        db = &fixture->db;
        console = &fixture->console;
        service = fixture->service.get();
    }

    // Destroying the fixture here leaves db, console and service dangling until the next init.
    void cleanup() { fixture.reset(); }

    // Each row gives the typed text and the sorted customer codes it must find. Matches come from
    // code, name or phone, after the text is trimmed and compared without regard to case.
    void searchMatchesCodeNameOrPhone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        // Only V1 is expected: the blanks are ignored, and lowercase "maría" still finds "María
        // González".
        QTest::newRow("name with blanks around") << QStringLiteral("  maría ") << QStringList{"V1"};
        // Only V2's phone 04241112233 contains 4241; V1's 04141234567 does not.
        QTest::newRow("phone part") << QStringLiteral("4241") << QStringList{"V2"};
        QTest::newRow("code") << QStringLiteral("V") << QStringList{"V1", "V2"};
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringList{};
        QTest::newRow("no match") << QStringLiteral("zzz") << QStringList{};
        // What the user types matches as it is: no character of it is a wildcard.
        QTest::newRow("percent sign") << QStringLiteral("50%") << QStringList{"P1"};
        // If _ acted as a wildcard, U2 'axb' would also match.
        QTest::newRow("underscore") << QStringLiteral("a_b") << QStringList{"U1"};
        // The C++ literal is a\b; B2 'ab' must stay out, which it would not if the backslash
        // escaped the next character.
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringList{"B1"};
        // E2 'holab' must stay out, so the exclamation mark is matched as itself.
        QTest::newRow("exclamation mark") << QStringLiteral("!b") << QStringList{"E1"};
    }

    void searchMatchesCodeNameOrPhone() {
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        // Each row containing a special character has a twin that differs only by that character,
        // so a wildcard reading of the text would show up as an extra code.
        db->admin().exec(QStringLiteral(
            "INSERT INTO clientes (codcli, rifcli, nomcli, telcli) VALUES "
            "('V1', 'V1', 'María González', '04141234567'), ('V2', 'V2', 'Pedro', '04241112233'), "
            "('P1', '', 'Promo 50%', ''), ('P2', '', 'Promo 500', ''), ('U1', '', 'a_b', ''), "
            "('U2', '', 'axb', ''), ('B1', '', 'a\\\\b', ''), ('B2', '', 'ab', ''), "
            "('E1', '', 'hola!b', ''), ('E2', '', 'holab', '')"));
        const QList<Cliente> found = await(service->searchClientes(text));
        QStringList foundCodes;
        for (const Cliente &cliente : found)
            foundCodes << cliente.codcli;
        // The order of search results is not part of the contract, so the codes are sorted before
        // comparing.
        foundCodes.sort();
        QCOMPARE(foundCodes, codes);
        if (text.trimmed().isEmpty()) // nothing asked of the database
            QVERIFY(
                console->linesContaining(QStringLiteral("Intentando obtener conexión")).isEmpty());
    }

    // A search returns codcli, nomcli, telcli and rifcli, and SQL NULLs come back as empty
    // strings: V2 has NULL rif and phone and yields "" for both.
    void searchGivesEveryColumnAndNullAsEmptyText() {
        db->admin().exec(QStringLiteral("INSERT INTO clientes (codcli, rifcli, nomcli, telcli) "
                                        "VALUES ('V1', 'J-1', 'Ana', '0414'), "
                                        "('V2', NULL, 'Anabel', NULL)"));
        QList<QStringList> found;
        for (const Cliente &cliente : await(service->searchClientes(QStringLiteral("ana"))))
            found << QStringList{cliente.codcli, cliente.nomcli, cliente.telcli, cliente.rifcli};
        // Sorting the rows lexicographically puts V1 before V2 whatever order the query returned.
        std::ranges::sort(found);
        QCOMPARE(found,
                 (QList<QStringList>{{"V1", "Ana", "0414", "J-1"}, {"V2", "Anabel", "", ""}}));
    }

    // With an empty id, the phone serves as both codcli and rifcli, and a second call with the
    // same phone updates the name instead of adding a row. With id V99, the id is the key. The
    // table row keeps the name, phone and id of the last call.
    void customerKeyIsTheIdOrElseThePhone() {
        db->admin().exec(
            QStringLiteral("INSERT INTO mesaspv (mesapvn, tipomesa) VALUES ('F1', 8)"));
        await(service->upsertClienteForFeria(QString(), QStringLiteral("F1"), QStringLiteral("Ana"),
                                             QStringLiteral("584141234567")));
        await(service->upsertClienteForFeria(QString(), QStringLiteral("F1"),
                                             QStringLiteral("Ana María"),
                                             QStringLiteral("584141234567")));
        await(service->upsertClienteForFeria(QStringLiteral("V99"), QStringLiteral("F1"),
                                             QStringLiteral("Luis"),
                                             QStringLiteral("584241112233")));
        // Exactly two rows prove that the second call for 584141234567 updated the existing row
        // rather than inserting a duplicate.
        QCOMPARE(db->admin().rows(QStringLiteral(
                     "SELECT codcli, rifcli, nomcli, telcli FROM clientes ORDER BY codcli")),
                 (QList<QStringList>{{"584141234567", "584141234567", "Ana María", "584141234567"},
                                     {"V99", "V99", "Luis", "584241112233"}}));
        QCOMPARE(db->admin().rows(QStringLiteral(
                     "SELECT NOMBRER, TELEFONOR, CEDULAR FROM mesaspv WHERE mesapvn = 'F1'")),
                 (QList<QStringList>{{"Luis", "584241112233", "V99"}}));
    }

    // Each row leaves exactly one of table code, name or phone empty and gives the validation
    // message expected for it.
    void upsertChecksItsArguments_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("telefono");
        QTest::addColumn<QString>("message");
        QTest::newRow("table") << ""
                               << "Ana"
                               << "1"
                               << "El código de la mesa (mesapvn) no puede estar vacío.";
        QTest::newRow("name") << "F1"
                              << ""
                              << "1"
                              << "El nombre del cliente no puede estar vacío.";
        QTest::newRow("phone") << "F1"
                               << "Ana"
                               << ""
                               << "El teléfono del cliente no puede estar vacío.";
    }

    void upsertChecksItsArguments() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, nombre);
        QFETCH(QString, telefono);
        QFETCH(QString, message);
        QCOMPARE(failureOf(service->upsertClienteForFeria(QString(), mesapvn, nombre, telefono)),
                 message);
    }

    // nomcli is narrowed to three characters, so writing the 12-character name fails. The table's
    // NOMBRER must then still read 'Antes', which shows the failed customer write left mesaspv
    // unchanged.
    void failedUpsertLeavesTheTableUntouched() {
        db->admin().exec(QStringLiteral(
            "INSERT INTO mesaspv (mesapvn, tipomesa, NOMBRER) VALUES ('F1', 8, 'Antes');"
            "ALTER TABLE clientes MODIFY nomcli VARCHAR(3)")); // the customer insert will fail
        const QString message = failureOf(service->upsertClienteForFeria(
            QString(), QStringLiteral("F1"), QStringLiteral("Nombre largo"), QStringLiteral("1")));
        // Only the prefix is compared because the database's own error text follows "Exception: ".
        QVERIFY2(message.startsWith(
                     QStringLiteral("Error al guardar los datos del cliente: Exception: ")),
                 qPrintable(message));
        QCOMPARE(
            db->admin().scalar(QStringLiteral("SELECT NOMBRER FROM mesaspv WHERE mesapvn = 'F1'")),
            QStringLiteral("Antes"));
    }

    // A phone whose trimmed form starts with 0 has the 0 replaced by 58, so " 04141234567 "
    // becomes 584141234567. A number starting with + passes through unchanged.
    void tableCustomerPhoneIsReadyForTheRelay_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("telefono");
        QTest::newRow("national") << "04141234567"
                                  << "584141234567";
        QTest::newRow("international with +") << "+584141234567"
                                              << "+584141234567";
        QTest::newRow("blanks around") << " 04141234567 "
                                       << "584141234567";
    }

    void tableCustomerPhoneIsReadyForTheRelay() {
        QFETCH(QString, stored);
        QFETCH(QString, telefono);
        db->admin().exec(
            QStringLiteral("INSERT INTO mesaspv (mesapvn, tipomesa, NOMBRER, TELEFONOR) "
                           "VALUES ('F1', 8, 'Ana', '%1')")
                .arg(stored));
        // telefono_raw keeps the stored text exactly, surrounding blanks included, while telefono
        // holds the formatted value.
        const ClienteMesa cliente = await(service->getClientDataForTable(QStringLiteral("F1")));
        QCOMPARE(cliente.nombre, QStringLiteral("Ana"));
        QCOMPARE(cliente.telefono, telefono);
        QCOMPARE(cliente.telefono_raw, stored);
        // The formatting debug line is printed exactly once when a leading 0 was rewritten, and
        // never otherwise.
        QCOMPARE(console->linesContaining(QStringLiteral("DEBUG: Teléfono formateado.")).size(),
                 stored.trimmed().startsWith(QLatin1Char('0')) ? 1 : 0);
    }

    // The first row fails argument checking, F9 does not exist, and F2 exists with a NULL NOMBRER,
    // so a table without a customer name is reported as having no customer.
    void tableCustomerFailures_data() {
        QTest::addColumn<QString>("mesapvn");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << ""
                                 << "El código de la mesa (mesapvn) no puede estar vacío.";
        QTest::newRow("missing table") << "F9"
                                       << "Mesa no encontrada.";
        QTest::newRow("no customer") << "F2"
                                     << "Cliente no encontrado para esta mesa.";
    }

    void tableCustomerFailures() {
        QFETCH(QString, mesapvn);
        QFETCH(QString, message);
        // F2 is seeded for every row so that "missing table" and "no customer" are told apart.
        db->admin().exec(QStringLiteral(
            "INSERT INTO mesaspv (mesapvn, tipomesa, NOMBRER) VALUES ('F2', 8, NULL)"));
        QCOMPARE(failureOf(service->getClientDataForTable(mesapvn)), message);
    }

    // Only rows with tipomesa 8, statusm 1, a non-NULL name and a non-empty phone are returned. F3
    // lacks a phone, F4 is inactive, F5 has a NULL name and M1 is not a fair table. The expected
    // order, Ana before Zoe, is not insertion order.
    void customersToNotifyAreActiveFairTablesWithNameAndPhone() {
        db->admin().exec(QStringLiteral(
            "INSERT INTO mesaspv (mesapvn, tipomesa, statusm, NOMBRER, TELEFONOR) VALUES "
            "('F1', 8, 1, 'Zoe', '584141'), ('F2', 8, 1, 'Ana', '584242'), "
            "('F3', 8, 1, 'Sin teléfono', ''), ('F4', 8, 0, 'Oculta', '1'), "
            "('F5', 8, 1, NULL, '1'), ('M1', 1, 1, 'No es feria', '1')"));
        QList<QStringList> clientes;
        for (const ClienteFeria &cliente : await(service->getFeriaClientsToNotify()))
            clientes << QStringList{cliente.mesapvn, cliente.nombre, cliente.telefono};
        QCOMPARE(clientes, (QList<QStringList>{{"F2", "Ana", "584242"}, {"F1", "Zoe", "584141"}}));
    }

    // F1 carries a waiting order in maesfavea and F2 has statusm 0. The service skips both, hands
    // out F3 and sets its alerta to 4.
    void nextFairTableIsFreeAndGetsMarked() {
        addFairTables(3);
        db->admin().exec(QStringLiteral(
            "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE) VALUES ('F1', 'FACTESPERA', 99);"
            "UPDATE mesaspv SET statusm = 0 WHERE mesapvn = 'F2'"));
        QCOMPARE(await(service->findAndMarkNextFeriaTable()), QStringLiteral("F3"));
        QCOMPARE(
            db->admin().scalar(QStringLiteral("SELECT alerta FROM mesaspv WHERE mesapvn = 'F3'")),
            QStringLiteral("4"));
        // Claimed but without an order yet: not handed out again.
        QCOMPARE(failureOf(service->findAndMarkNextFeriaTable()),
                 QStringLiteral(
                     "No hay mesas de feria libres. Por favor, libere una desde el sistema."));
        // waitFor waits for the line to show up in the captured output instead of reading only
        // what was captured so far.
        QVERIFY(console->waitFor(QStringLiteral(
            "DEBUG: Error - No hay mesas de feria (tipomesa=8) libres disponibles.")));
    }

    void twoKiosksClaimingAtOnceNeverShareATable_data() {
        QTest::addColumn<int>("tables");
        QTest::newRow("two free tables") << 2;
        QTest::newRow("one free table") << 1;
    }

    // Each round starts both claims before waiting on either, so the two services compete for the
    // same rows.
    void twoKiosksClaimingAtOnceNeverShareATable() {
        QFETCH(int, tables);
        addFairTables(tables);
        // Each kiosk is a device of its own: its own service, both asking at the same moment.
        const auto other = MySqlService::create();
        for (int round = 0; round < 5; ++round) {
            // Resetting alerta to 1 frees every table claimed in the previous round, since a claim
            // sets it to 4.
            db->admin().exec(QStringLiteral("UPDATE mesaspv SET alerta = 1"));
            auto first = service->findAndMarkNextFeriaTable();
            auto second = other->findAndMarkNextFeriaTable();
            // failureOf waits for each claim; an empty string means the claim returned a table.
            const QString firstFailure = failureOf(first);
            const QString secondFailure = failureOf(second);
            if (tables == 2) {
                QVERIFY2(firstFailure.isEmpty() && secondFailure.isEmpty(),
                         qPrintable(firstFailure + secondFailure));
                // With two free tables both claims succeed, and the table codes they return must
                // differ.
                QVERIFY(first.result() != second.result());
            } else {
                // With one free table exactly one claim succeeds, and the other reports that no
                // fair tables are free.
                QCOMPARE(int(firstFailure.isEmpty()) + int(secondFailure.isEmpty()), 1);
                QVERIFY((firstFailure + secondFailure)
                            .startsWith(QStringLiteral("No hay mesas de feria libres.")));
            }
        }
    }
};

// The Q_OBJECT class is declared in this .cpp, so the generated moc file has to be included here
// for the slots to be registered.
QTEST_GUILESS_MAIN(TestCustomers)
#include "tst_customers.moc"

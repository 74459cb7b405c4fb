// Orders whose COMMIT reached the server while the connection died before its answer came
// back: the device must find out whether the order was saved, never send it a second time.

#include "core/preference_store.h"
#include "services/mysql_service.h"
#include "support/database_relay.h"
#include "support/diagnostics_capture.h"
#include "support/order_fixture.h"
#include "support/test_database.h"

#include <QTest>
#include <optional>

using namespace orderfixture;
Q_DECLARE_METATYPE(DatabaseRelay::Cut)

namespace {
const QString uncertain = QStringLiteral(
    "No se pudo confirmar si la orden se guardó: se perdió la conexión al confirmarla. Revise la "
    "mesa antes de volver a enviarla.");
} // namespace

class TestLostCommit : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    std::optional<DatabaseRelay> relay;
    std::optional<DiagnosticsCapture> console;
    std::shared_ptr<MySqlService> service;

    QString scalar(const QString &sql) { return db->admin().scalar(sql); }

    // The tracking number of what was sent, or the message it failed with.
    template<typename T, typename Number>
    static QString outcomeOf(QFuture<T> sent, Number number) {
        const QString failure = failureOf(sent);
        return failure.isEmpty() ? number(sent.result()) : failure;
    }

private slots:
    void init() {
        db.emplace();
        seed(db->admin());
        // The service reaches the server only through the relay.
        relay.emplace();
        PreferenceStore::instance().setString(QStringLiteral("mysql_host"), relay->address());
        console.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    void cleanup() {
        service.reset();
        console.reset();
        relay.reset();
        db.reset();
    }

    void orderWhoseCommitIsCut_data() {
        QTest::addColumn<bool>("addingItems"); // to M1's open account, else a new order
        QTest::addColumn<DatabaseRelay::Cut>("cut");
        QTest::addColumn<QString>("outcome");    // tracking number, or failure message
        QTest::addColumn<QString>("diagnostic"); // printed once
        QTest::addColumn<bool>("retried");

        const QString unconfirmed =
            QStringLiteral("DEBUG: No se pudo comprobar si la comanda %1 quedó guardada: ");
        // The server is asked on a new connection and has the order: the send succeeds.
        QTest::newRow("order saved")
            << false << DatabaseRelay::Cut::answerLost << QStringLiteral("CMCM01")
            << QStringLiteral("DEBUG: Se perdió la conexión al confirmar la comanda CMCM01, pero "
                              "está guardada en la mesa M1.")
            << false;
        QTest::newRow("added items saved")
            << true << DatabaseRelay::Cut::answerLost << QStringLiteral("CMCM02")
            << QStringLiteral("DEBUG: Se perdió la conexión al confirmar la comanda CMCM02, pero "
                              "está guardada en la mesa M1.")
            << false;
        // The server cannot be asked: the waiter is told to look at the table, and nothing is
        // sent again.
        QTest::newRow("order unconfirmed")
            << false << DatabaseRelay::Cut::answerLostAndDie
            << QStringLiteral("No se pudo crear la orden tras 1 intentos: ") + uncertain
            << unconfirmed.arg(QStringLiteral("CMCM01")) << false;
        QTest::newRow("added items unconfirmed")
            << true << DatabaseRelay::Cut::answerLostAndDie << uncertain
            << unconfirmed.arg(QStringLiteral("CMCM02")) << false;
        // The order is not on the server: it is sent again, once.
        QTest::newRow("order not saved")
            << false << DatabaseRelay::Cut::commitLost << QStringLiteral("CMCM01")
            << QStringLiteral("DEBUG: Se perdió la conexión al confirmar la comanda CMCM01 y no "
                              "quedó guardada.")
            << true;
    }

    void orderWhoseCommitIsCut() {
        QFETCH(bool, addingItems);
        QFETCH(DatabaseRelay::Cut, cut);
        QFETCH(QString, outcome);
        QFETCH(QString, diagnostic);
        QFETCH(bool, retried);
        const QList<PreOrderItem> first = {item(QStringLiteral("A1"), 2),
                                           item(QStringLiteral("A2"), 3)};
        if (addingItems)
            await(service->createPreOrder(header(QStringLiteral("M1")), first));

        relay->cutAtOrderCommit(cut);
        const QString got =
            addingItems
                ? outcomeOf(service->addItemsToExistingOrder(
                                QStringLiteral("007"), QStringLiteral("M1"),
                                {item(QStringLiteral("A1"), 1), item(QStringLiteral("A3"), 1)}, {}),
                            [](const QVariantMap &added) {
                                return added.value(QStringLiteral("seguimiento")).toString();
                            })
                : outcomeOf(service->createPreOrder(header(QStringLiteral("M1")), first),
                            [](const PreOrderResult &result) { return result.seguimiento; });

        QVERIFY(relay->hasCut());
        QCOMPARE(got, outcome);
        QCOMPARE(console->linesContaining(diagnostic).size(), 1);
        QCOMPARE(console->linesContaining(QStringLiteral("[Intento #2] Iniciando")).size(),
                 retried ? 1 : 0);
        // Every ticket and every line exactly once.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', NROFAVE, TIPFAVE) "
                                       "ORDER BY NROFAVE SEPARATOR ', ') FROM maesfavea")),
                 addingItems ? QStringLiteral("CMCM01 17, CMCM02 17, FACTESPERA 99")
                             : QStringLiteral("CMCM01 17, FACTESPERA 99"));
        QCOMPARE(
            scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS(' ', NROFAVE, CODART, CANVEN) "
                                  "ORDER BY NROFAVE, CODART, CANVEN SEPARATOR ', ') FROM "
                                  "detafavea")),
            addingItems
                ? QStringLiteral("CMCM01 A1 2, CMCM01 A2 3, CMCM02 A1 1, CMCM02 A3 1, "
                                 "FACTESPERA A1 1, FACTESPERA A1 2, FACTESPERA A2 3, "
                                 "FACTESPERA A3 1")
                : QStringLiteral("CMCM01 A1 2, CMCM01 A2 3, FACTESPERA A1 2, FACTESPERA A2 3"));
        QCOMPARE(scalar(QStringLiteral("SELECT nrofvcm FROM numeros")),
                 addingItems ? QStringLiteral("2") : QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestLostCommit)
#include "tst_lost_commit.moc"

#include "services/mysql_service.h"
#include "support/diagnostics_capture.h"
#include "support/mysql_service_probe.h"
#include "support/relay_server.h"
#include "support/test_database.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTest>
#include <optional>

using namespace std::chrono_literals;

namespace {
const QString phone = QStringLiteral("584141234567");
const QString message =
    QStringLiteral("¡Hola Ana! Tu pedido de la mesa F1 está listo para retirar.");
const QString failurePrefix = QStringLiteral("Error al enviar WhatsApp: Exception: ");
const QByteArray relayToken = "ficha-del-relay-7f3a";
} // namespace

class TestNotificationRelay : public QObject {
    Q_OBJECT

    RelayServer relay;
    QString relayUrl;
    std::optional<TestDatabase> db;
    std::shared_ptr<MySqlService> service;

private slots:
    void initTestCase() {
        relayUrl = relay.listenAsInstallationRelay(relayToken);
        // The service loads its settings from a server as on a device, though no message
        // touches the database.
        db.emplace();
        service = MySqlService::create();
        await(service->initialized());
    }

    void cleanupTestCase() {
        service.reset();
        db.reset();
        relay.stop();
    }

    void postsThePhoneAndMessageAsJson() {
        relay.answerWith({200, "Content-Type: text/html; charset=UTF-8\r\n", "OK"});
        DiagnosticsCapture console;
        // Sent as given: the caller formats the phone.
        await(service->sendWhatsAppMessage(QStringLiteral("04141234567"), message));
        for (const QString &line : console.lines())
            QVERIFY2(!line.contains(QString::fromLatin1(relayToken)), qPrintable(line));
        const QList<RelayServer::Request> requests = relay.requests();
        QCOMPARE(requests.size(), 1);
        const RelayServer::Request &request = requests.first();
        QCOMPARE(request.method, "POST");
        QCOMPARE(request.path, "/apiweb/confwsp.php");
        QCOMPARE(request.headers.value("content-type"), "application/json");
        // The installation's token lets the relay refuse strangers.
        QCOMPARE(request.headers.value("authorization"), "Bearer " + relayToken);
        QJsonParseError error;
        const QJsonDocument body = QJsonDocument::fromJson(request.body, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(body.object(),
                 (QJsonObject{{QStringLiteral("phone"), QStringLiteral("04141234567")},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("namec"), QString()},
                              {QStringLiteral("phonec"), QString()}}));
    }

    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // empty: confirmed

        const QByteArray utf8 = "Content-Type: text/html; charset=UTF-8\r\n";
        const QByteArray latin1 = "Content-Type: text/plain; charset=\"ISO-8859-1\"\r\n";
        const QByteArray utf16 = "Content-Type: text/plain; charset=utf-16le\r\n";
        const QString phpError = failurePrefix + QStringLiteral("Error en el script PHP: ");
        QTest::newRow("OK") << 200 << utf8 << QByteArray("OK") << QString();
        QTest::newRow("OK, no charset") << 200 << QByteArray() << QByteArray("OK") << QString();
        QTest::newRow("OK, quoted Latin-1") << 200 << latin1 << QByteArray("OK") << QString();
        QTest::newRow("OK in UTF-16") << 200 << utf16 << QByteArray("O\0K\0", 4) << QString();
        QTest::newRow("OK, unknown charset read as UTF-8")
            << 200 << QByteArray("Content-Type: text/plain; charset=x-desconocido\r\n")
            << QByteArray("OK") << QString();
        QTest::newRow("OK and a line break")
            << 200 << utf8 << QByteArray("OK\n") << phpError + QStringLiteral("OK\n");
        QTest::newRow("ERROR") << 200 << utf8 << QByteArray("ERROR")
                               << phpError + QStringLiteral("ERROR");
        QTest::newRow("ok in lower case")
            << 200 << utf8 << QByteArray("ok") << phpError + QStringLiteral("ok");
        QTest::newRow("empty body") << 200 << utf8 << QByteArray() << phpError;
        QTest::newRow("ASCII OK declared UTF-16")
            << 200 << utf16 << QByteArray("OK") << phpError + QChar(0x4B4F);
        QTest::newRow("Latin-1 error text")
            << 200 << latin1 << QStringLiteral("Teléfono inválido").toLatin1()
            << phpError + QStringLiteral("Teléfono inválido");
        QTest::newRow("status 500")
            << 500 << utf8 << QByteArray("Fatal error") << phpError + QStringLiteral("Fatal error");
        QTest::newRow("status 500 saying OK")
            << 500 << utf8 << QByteArray("OK") << phpError + QStringLiteral("OK");
        QTest::newRow("redirect not followed")
            << 302 << QByteArray("Location: /apiweb/otro.php\r\n") << QByteArray() << phpError;
        // Whatever answers in the relay's place cannot fill memory or a whole screen.
        QTest::newRow("answer of 1 MiB") << 200 << utf8 << QByteArray(1 << 20, 'x')
                                         << phpError + QString(200, u'x') + QChar(0x2026);
        QTest::newRow("markup and control characters, as text")
            << 500 << utf8 << QByteArray("<b>Fallo</b>\x1b[31m\0")
            << phpError + QStringLiteral("<b>Fallo</b>[31m");
    }

    void answers() {
        QFETCH(int, status);
        QFETCH(QByteArray, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        relay.answerWith({status, headers, body});
        QCOMPARE(failureOf(service->sendWhatsAppMessage(phone, message)), failure);
        QCOMPARE(relay.requests().size(), 1);
    }

    void hangingRelayTimesOut() {
        relay.answerWith({.hang = true});
        const QFuture<void> sent = MySqlServiceProbe::sendToRelay(relayUrl, phone, message, 2s);
        QVERIFY(QTest::qWaitFor([&] { return sent.isFinished(); }, 30'000));
        QCOMPARE(failureOf(sent),
                 failurePrefix + QStringLiteral("Tiempo de espera agotado: el servicio de "
                                                "notificaciones no respondió en 2 s."));
        QCOMPARE(relay.requests().size(), 1);
    }

    void unreachableRelay() {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const QString failure =
            failureOf(MySqlServiceProbe::sendToRelay(address, phone, message, 10s));
        QVERIFY2(
            failure.startsWith(failurePrefix + QStringLiteral("Error de red con el servicio de "
                                                              "notificaciones: ")),
            qPrintable(failure));
    }

    void acceptedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("trailing slash") << relayUrl + u'/';
        QTest::newRow("localhost")
            << QString(relayUrl).replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        QTest::newRow("blanks around") << QStringLiteral("  ") + relayUrl + QStringLiteral(" ");
    }

    void acceptedAddresses() {
        QFETCH(QString, address);
        relay.answerWith({200, {}, "OK"});
        await(MySqlServiceProbe::sendToRelay(address, phone, message, 10s));
        QCOMPARE(relay.requests().size(), 1);
        QCOMPARE(relay.requests().first().path, "/apiweb/confwsp.php");
    }

    // Nothing is sent to a missing or unsafe address.
    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("failure");
        const QString missing = failurePrefix + QStringLiteral("No se ha configurado la dirección "
                                                               "del servicio de notificaciones "
                                                               "(RELAY_URL).");
        const QString invalid = failurePrefix + QStringLiteral("La dirección del servicio de "
                                                               "notificaciones no es válida (debe "
                                                               "ser https): ");
        QTest::newRow("empty") << QString() << missing;
        QTest::newRow("blanks") << QStringLiteral("   ") << missing;
        QTest::newRow("plain http to another host")
            << QStringLiteral("http://relay.example")
            << invalid + QStringLiteral("http://relay.example");
        QTest::newRow("no scheme")
            << QStringLiteral("relay.example") << invalid + QStringLiteral("relay.example");
        const QString ftp =
            QString(relayUrl).replace(QStringLiteral("http"), QStringLiteral("ftp"));
        QTest::newRow("other scheme") << ftp << invalid + ftp;
        QTest::newRow("password and query not repeated")
            << QStringLiteral("http://ana:clave@relay.example/?token=abc#x")
            << invalid + QStringLiteral("http://relay.example/");
    }

    void refusedAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, failure);
        relay.answerWith({200, {}, "OK"});
        QCOMPARE(failureOf(MySqlServiceProbe::sendToRelay(address, phone, message, 10s)), failure);
        QVERIFY(relay.requests().isEmpty());
    }

    // Each call has its own network access on its own thread; several may run at once.
    void concurrentMessages() {
        relay.answerWith({200, {}, "OK"});
        QList<QFuture<void>> sends;
        for (int i = 0; i < 6; ++i)
            sends.append(service->sendWhatsAppMessage(QString::number(i), message));
        for (const QFuture<void> &sent : sends)
            QCOMPARE(failureOf(sent), QString());
        QStringList phones;
        for (const RelayServer::Request &request : relay.requests())
            phones.append(QJsonDocument::fromJson(request.body)[u"phone"].toString());
        phones.sort();
        QCOMPARE(phones, (QStringList{"0", "1", "2", "3", "4", "5"}));
    }
};

QTEST_GUILESS_MAIN(TestNotificationRelay)
#include "tst_notification_relay.moc"

#include "core/installation_settings.h"
#include "services/mysql_service_internal.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>
#include <QTimer>

namespace {

constexpr int relayThreads = 8;
// The relay answers "OK" or a short error text: more than this is not read.
constexpr qint64 maxAnswerBytes = 4096;
// What of the relay's answer reaches a notice.
constexpr qsizetype shownAnswerCharacters = 200;

// Relay calls wait on a web service, not on the database, so they get threads of their own and
// a slow relay never holds up database work. Each call runs a QNetworkAccessManager of its own
// in a local event loop on one of these threads, blocking it for at most the time limit. That
// serves any caller, also one that blocks on the future (a manager living on the caller's
// thread would need that thread's event loop to run and would deadlock there).
QThreadPool &relayThreadPool() {
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setMaxThreadCount(relayThreads);
        return true;
    }();
    Q_UNUSED(configured);
    return pool;
}

// The relay's address as messages may show it: no user, password, query or fragment.
QString shownAddress(const QUrl &url) {
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Text from the relay as a notice shows it: plain, without control characters other than line
// breaks and tabs, and at most shownAnswerCharacters long.
QString shownAnswer(const QString &answer) {
    QString shown;
    for (const QChar c : answer.left(shownAnswerCharacters))
        if (!c.isNonCharacter() &&
            (c.category() != QChar::Other_Control || c == u'\n' || c == u'\r' || c == u'\t'))
            shown += c;
    if (answer.size() > shownAnswerCharacters)
        shown += QChar(0x2026); // …
    return shown;
}

bool isLoopback(const QString &host) {
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}

// The relay's endpoint at the installation's address. Messages carry customers' phones, so
// only https leaves the device; plain http is accepted for a relay on the device itself.
QUrl relayEndpoint(const QString &relayUrl) {
    QString base = relayUrl.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty())
        throw AppError(QStringLiteral(
            "No se ha configurado la dirección del servicio de notificaciones (RELAY_URL)."));
    const QUrl url(base + QStringLiteral("/apiweb/confwsp.php"), QUrl::StrictMode);
    const QString scheme = url.scheme();
    const bool allowed = scheme == u"https" || (scheme == u"http" && isLoopback(url.host()));
    if (!url.isValid() || url.host().isEmpty() || !allowed)
        throw AppError(QStringLiteral("La dirección del servicio de notificaciones no es válida "
                                      "(debe ser https): ") +
                       shownAddress(QUrl(base)));
    return url;
}

// The body in the character set the response declares; UTF-8 when it declares none or one
// that is not known here.
QString decodeBody(const QByteArray &body, const QByteArray &contentType) {
    for (const QByteArray &parameter : contentType.split(';')) {
        const qsizetype equals = parameter.indexOf('=');
        if (equals < 0 || parameter.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray charset = parameter.mid(equals + 1).trimmed();
        if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
            charset = charset.mid(1, charset.size() - 2);
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder(body);
    }
    return QString::fromUtf8(body);
}

// Posts `body` and waits for the relay's answer; only status 200 with the text "OK" confirms.
void postToRelay(const QUrl &url, const QString &token, const QByteArray &body,
                 std::chrono::seconds timeLimit) {
    QNetworkAccessManager manager;
    // The relay answers for itself: a redirect is a refusal, not a hop to another host.
    manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    if (!token.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool timedOut = false;
    bool tooLong = false;
    QByteArray answerBytes;
    const std::unique_ptr<QNetworkReply> reply(manager.post(request, body));
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Read as it arrives, up to the limit: a relay (or whoever answers in its place) cannot
    // fill the device's memory.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        answerBytes += reply->read(maxAnswerBytes - answerBytes.size());
        if (reply->bytesAvailable() > 0 && !tooLong) {
            tooLong = true;
            reply->abort();
        }
    });
    // A total limit: a relay that trickles its answer is cut off as well as a silent one.
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeLimit);
    if (!reply->isFinished())
        loop.exec();

    if (timedOut)
        throw AppError(QStringLiteral("Tiempo de espera agotado: el servicio de notificaciones no "
                                      "respondió en %1 s.")
                           .arg(timeLimit.count()));
    answerBytes += reply->read(maxAnswerBytes - answerBytes.size());
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status, or a 200 whose transfer broke off: the relay's answer never arrived whole.
    if (!tooLong && (!status.isValid() ||
                     (status.toInt() == 200 && reply->error() != QNetworkReply::NoError))) {
        // Qt's texts may quote the address, with any password or token it carries.
        QString reason = reply->errorString();
        reason.replace(url.toString(), shownAddress(url));
        throw AppError(QStringLiteral("Error de red con el servicio de notificaciones: ") + reason);
    }
    const QString answer = decodeBody(answerBytes, reply->rawHeader("Content-Type"));
    if (tooLong || status.toInt() != 200 || answer != u"OK")
        throw AppError(QStringLiteral("Error en el script PHP: ") + shownAnswer(answer));
}

} // namespace

QFuture<void> MySqlService::sendWhatsAppMessage(const QString &phone, const QString &message) {
    const InstallationSettings &installation = InstallationSettings::current();
    return _sendToRelay(installation.relayUrl, installation.relayToken, phone, message,
                        relayTimeLimit);
}

QFuture<void> MySqlService::_sendToRelay(const QString &relayUrl, const QString &relayToken,
                                         const QString &phone, const QString &message,
                                         std::chrono::seconds timeLimit) {
    return QtConcurrent::run(&relayThreadPool(), [relayUrl, relayToken, phone, message, timeLimit] {
        try {
            const QUrl url = relayEndpoint(relayUrl);
            const QJsonObject body{{QStringLiteral("phone"), phone},
                                   {QStringLiteral("message"), message},
                                   {QStringLiteral("namec"), QString()},
                                   {QStringLiteral("phonec"), QString()}};
            postToRelay(url, relayToken, QJsonDocument(body).toJson(QJsonDocument::Compact),
                        timeLimit);
        } catch (const std::exception &error) {
            throw AppError(QStringLiteral("Error al enviar WhatsApp: ") + errorText(error));
        }
    });
}

#pragma once

#include "support/test_certificate.h"

#include <QByteArray>
#include <QTcpServer>
#include <optional>

// A stand-in for a MySQL server on 127.0.0.1 that speaks just enough of the protocol to answer a
// client's login with a request to log in again by another method (an AuthSwitchRequest, as a
// hostile server or a man in the middle would). With a certificate it offers TLS. It keeps
// every byte the client sends, hangs up after the client's first answer to the request, and
// serves on the thread that created it (its event loop must run).
class FakeMySqlServer : public QTcpServer {
    Q_OBJECT

public:
    explicit FakeMySqlServer(QByteArray loginMethod,
                             std::optional<TestCertificate> certificate = std::nullopt);

    // Everything the client sent, TLS removed.
    QByteArray received() const { return _received; }
    // The client's answer to the request to switch; empty when it sent none.
    QByteArray answerToSwitch() const { return _answerToSwitch; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QByteArray _loginMethod;
    std::optional<TestCertificate> _certificate;
    QByteArray _received;
    QByteArray _answerToSwitch;
};

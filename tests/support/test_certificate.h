#pragma once

#include <QString>

// A self-signed certificate and its key made for a test, as PEM files in `directory`. It also
// serves as its own authority.
struct TestCertificate {
    QString certificateFile;
    QString keyFile;

    // `subjectAltName` as openssl writes it, e.g. "IP:127.0.0.1" or "DNS:db.example".
    static TestCertificate make(const QString &directory, const QString &name,
                                const QString &subjectAltName);
    // SHA-256 of the certificate as `openssl x509 -fingerprint -sha256` prints it.
    QString fingerprint() const;
};

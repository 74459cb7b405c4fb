#pragma once

#include <QByteArray>
#include <QString>

// Settings an installer chooses for a site. They live in an installation file of `KEY=value`
// lines: the file named by RESTAURANTE_INSTALLATION_FILE, else "installation.env" beside the
// executable. Absent keys take the defaults below; nothing secret is compiled in.
//
//   DEFAULT_DB_HOST        database host while the device has none configured ("localhost")
//   CONFIG_PASSWORD_HASH   libsodium crypto_pwhash_str hash of the configuration password
//                          ("restaurante --hash-password" makes one); empty = configuration locked
//   RELAY_URL              base address of the notification relay, e.g. https://relay.example
//   RELAY_TOKEN            optional token the relay may require, sent with every message
//   COMANDA_QR_KEY         shared key of the signed comanda QR codes
//   DB_TLS                 "off" (the default) or "required": the database link must be
//                          encrypted and the server verified. Any other value, and either key
//                          below, also make it required: a slip never leaves the link in clear
//   DB_TLS_CA              PEM file of the authority that signed the server's certificate
//                          (relative to the installation file); the server's certificate must
//                          name the host. Without it and without a fingerprint, the system's
//                          trusted authorities
//   DB_TLS_FINGERPRINT     SHA-256 fingerprint of the server's certificate (hex, colons allowed)
struct InstallationSettings {
    QString defaultDatabaseHost = QStringLiteral("localhost");
    QString configPasswordHash;
    QString relayUrl;
    QString relayToken;
    QByteArray comandaQrKey;
    bool databaseTls = false;
    QString databaseTlsCa;
    QString databaseTlsFingerprint;

    // Loaded once per process; a missing file gives the defaults with a warning line.
    static const InstallationSettings &current();
    static InstallationSettings fromFile(const QString &path);
};

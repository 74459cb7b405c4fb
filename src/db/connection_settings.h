#pragma once

#include <QString>
#include <chrono>

// Parameters of one database connection.
struct ConnectionSettings {
    QString host;
    int port = 3306;
    QString user;
    QString password;
    QString database;
    bool compression = false;
    // With `tls` the connection fails unless it is encrypted and the server proved who it is:
    // by a certificate naming the host and signed by `tlsCa` (the system's trusted authorities
    // when empty and no fingerprint is given), and by `tlsFingerprint` when one is given.
    bool tls = false;
    QString tlsCa;          // PEM file of the authority that signed the server's certificate
    QString tlsFingerprint; // SHA-256 of the server's certificate in hex, colons allowed
    int maxPacketSize = 16 * 1024 * 1024;
    int collationId = 45; // utf8mb4_general_ci
    std::chrono::seconds timeout{10};

    bool operator==(const ConnectionSettings &) const = default;
};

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
    bool tls = false;
    int maxPacketSize = 16 * 1024 * 1024;
    int collationId = 45; // utf8mb4_general_ci
    std::chrono::seconds timeout{10};

    bool operator==(const ConnectionSettings &) const = default;
};

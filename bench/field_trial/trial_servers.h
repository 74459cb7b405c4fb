#pragma once

#include "support/admin_connection.h"
#include "trial_options.h"

// The database servers of one trial, run by scripts/db on loopback with the settings the
// README recommends: one server, or a three-node Galera cluster. Every account is made here:
// an administrator for the trial itself and one account per device, so the server's process
// list tells which device a connection belongs to.
class TrialServers {
public:
    enum class Kind { Single, Cluster };
    static constexpr int clusterNodes = 3;
    // The server setting the README promises a stalled device is cut off by.
    static constexpr int idleTransactionTimeout = 60;
    static inline const QString database = QStringLiteral("restaurante");

    TrialServers(const TrialOptions &options, Kind kind);
    ~TrialServers();
    TrialServers(const TrialServers &) = delete;
    TrialServers &operator=(const TrialServers &) = delete;

    Kind kind() const { return _kind; }
    QString label() const;
    int nodes() const { return _kind == Kind::Cluster ? clusterNodes : 1; }

    // Fresh data directories, the servers running, the trial's restaurant loaded.
    void start();
    void stop();
    // The device's host setting: the single server, or every node starting with one of its
    // own, so the devices spread over the nodes.
    QString hostSetting(int device) const;
    // The administrator's account on `node`.
    AdminAccount admin(int node, int readTimeout = 0) const;
    void createDeviceAccount(const QString &user, const QString &password);

    // A server going away: the single server stopped, or a node of the cluster killed.
    // Returns what happened, for the fault log.
    QString takeDown();
    // ... and back: the server started again, or the node rejoined and synced.
    QString bringBack();

private:
    QString dataDir(int node) const;
    int portOf(int node) const;
    void db(const QStringList &arguments, const QByteArray &input = {}) const;

    TrialOptions _options;
    Kind _kind;
    QString _dir;
    QString _adminPassword;
    bool _running = false;
};

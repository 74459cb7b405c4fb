#pragma once

#include "db/host_list.h"
#include "db/mysql_connection.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QWaitCondition>
#include <memory>
#include <optional>
#include <vector>

// A process-wide list of open connections to one database, lent to one operation at a time.
// Every method is atomic; none of them talks to the server, so the lock is never held across
// a round trip.
class ConnectionPool {
public:
    static constexpr int maxConnections = 5;

    struct Entry {
        std::shared_ptr<MySqlConnection> connection;
        bool inUse = false;
    };

    // Outcome of one attempt to get a connection.
    struct Claim {
        // A pooled connection, now marked in use (validate it before use).
        std::shared_ptr<MySqlConnection> connection;
        // No free entry but room for one more: a slot is reserved for the caller, who must
        // then call addReserved() or cancelReservation() with this generation.
        bool reserved = false;
        quint64 generation = 0;
        // Room made in the pool so far (see waitForRoom).
        quint64 room = 0;
    };

    static ConnectionPool &restaurante();
    static ConnectionPool &zolmarf();

    qsizetype size() const;
    // Claims the first free entry in pool order, else reserves a slot while the pool (with
    // its other reservations) holds fewer than maxConnections; else returns an empty claim.
    Claim claim();
    // Appends a newly opened connection, already in use. A connection opened before the pool
    // was emptied by takeAll() is not added: it stays with its caller only.
    void addReserved(std::shared_ptr<MySqlConnection> connection, quint64 generation);
    void cancelReservation(quint64 generation);
    // Returns once room is made after the claim that saw `room` (a connection given back, an
    // entry or reservation dropped, the pool emptied), or at `deadline`.
    void waitForRoom(quint64 room, QDeadlineTimer deadline);
    // Clears the in-use mark of exactly this connection; false when it is not pooled.
    bool release(const MySqlConnection *connection);
    void remove(const MySqlConnection *connection);
    // Empties the pool and returns its entries in pool order.
    std::vector<Entry> takeAll();

    // The servers to try for a new connection: `hosts` starting with the one that answered
    // last, wrapping around; in their own order when none of them has answered yet. A device
    // stays on the node it reached until that node fails, and a reload that keeps the node in
    // the list keeps it too, so no acquisition waits on a dead node that was already left.
    QList<HostAddress> tryOrder(QList<HostAddress> hosts) const;
    void answered(const HostAddress &host);

private:
    void madeRoom(); // with _mutex held

    mutable QMutex _mutex;
    QWaitCondition _roomMade;
    std::vector<Entry> _entries;
    int _reservations = 0;
    quint64 _generation = 0;
    quint64 _room = 0;
    std::optional<HostAddress> _lastAnswered;
};

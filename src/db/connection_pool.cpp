/*
 * Keeps the pool's entries, a count of slots reserved for connections still being opened, and two
 * counters, all under one mutex. takeAll() bumps _generation, so a later addReserved() or
 * cancelReservation() carrying an older generation leaves the emptied pool alone. Every release,
 * removal, cancellation and takeAll() bumps _room, and waitForRoom() sleeps until _room moves past
 * the value that a failed claim() saw.
 */
#include "db/connection_pool.h"

#include <algorithm>

ConnectionPool &ConnectionPool::restaurante() {
    static ConnectionPool pool;
    return pool;
}

ConnectionPool &ConnectionPool::zolmarf() {
    static ConnectionPool pool;
    return pool;
}

qsizetype ConnectionPool::size() const {
    QMutexLocker lock(&_mutex);
    return qsizetype(_entries.size());
}

ConnectionPool::Claim ConnectionPool::claim() {
    QMutexLocker lock(&_mutex);
    for (Entry &entry : _entries) {
        if (!entry.inUse) {
            entry.inUse = true;
            return {entry.connection, false, _generation, _room};
        }
    }
    // Reservations count toward the limit. With 3 busy entries and 2 pending reservations, a sixth
    // caller gets an empty claim.
    if (qsizetype(_entries.size()) + _reservations >= maxConnections)
        return {nullptr, false, _generation, _room};
    ++_reservations;
    return {nullptr, true, _generation, _room};
}

void ConnectionPool::addReserved(std::shared_ptr<MySqlConnection> connection, quint64 generation) {
    QMutexLocker lock(&_mutex);
    // A stale generation means takeAll() already reset _reservations to 0, so decrementing it here
    // would make the count negative.
    if (generation != _generation)
        return;
    --_reservations;
    _entries.push_back({std::move(connection), true});
}

void ConnectionPool::cancelReservation(quint64 generation) {
    QMutexLocker lock(&_mutex);
    if (generation == _generation)
        --_reservations;
    madeRoom();
}

void ConnectionPool::waitForRoom(quint64 room, QDeadlineTimer deadline) {
    QMutexLocker lock(&_mutex);
    // The loop absorbs spurious wakeups, and wait() returns false at the deadline. Checking _room
    // first also catches room made between the claim and this call.
    while (_room == room && _roomMade.wait(&_mutex, deadline)) {
    }
}

void ConnectionPool::madeRoom() {
    ++_room;
    _roomMade.wakeAll();
}

bool ConnectionPool::release(const MySqlConnection *connection) {
    QMutexLocker lock(&_mutex);
    const auto it = std::find_if(_entries.begin(), _entries.end(), [connection](const Entry &e) {
        return e.connection.get() == connection;
    });
    if (it == _entries.end())
        return false;
    it->inUse = false;
    madeRoom();
    return true;
}

void ConnectionPool::remove(const MySqlConnection *connection) {
    QMutexLocker lock(&_mutex);
    std::erase_if(_entries,
                  [connection](const Entry &e) { return e.connection.get() == connection; });
    // Room is signalled even when nothing was erased; waiters then simply claim again.
    madeRoom();
}

std::vector<ConnectionPool::Entry> ConnectionPool::takeAll() {
    QMutexLocker lock(&_mutex);
    ++_generation;
    _reservations = 0;
    madeRoom();
    return std::exchange(_entries, {});
}

QList<HostAddress> ConnectionPool::tryOrder(QList<HostAddress> hosts) const {
    QMutexLocker lock(&_mutex);
    // With hosts A,B,C and B answered last, the order becomes B,C,A. An index of 0, or a host no
    // longer in the list, leaves the order unchanged.
    const qsizetype first = _lastAnswered ? hosts.indexOf(*_lastAnswered) : -1;
    if (first > 0)
        std::rotate(hosts.begin(), hosts.begin() + first, hosts.end());
    return hosts;
}

void ConnectionPool::answered(const HostAddress &host) {
    QMutexLocker lock(&_mutex);
    _lastAnswered = host;
}

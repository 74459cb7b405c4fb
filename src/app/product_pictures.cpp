/*
 * Keeps one entry per article code with its user count, status, decoded image and a recency stamp,
 * and feeds a queue of fetches that have not started. acquire and release change the user counts;
 * _startQueued starts fetches from the newest end of the queue while fewer than parallelFetches
 * run. Each _fetch awaits the database service, decodes the bytes on a thread pool, then calls
 * _finish, which sets Ready or Missing, emits changed and calls _evict to trim unused Ready
 * pictures back under cacheBytes. _countFetched replaces the service once the bytes it fetched
 * pass the limit.
 */
#include "app/product_pictures.h"

#include "app/picture_decoding.h"
#include "core/diagnostics.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

ProductPictures::ProductPictures(QObject *parent)
    : ProductPictures(Limits(), parent) {}

ProductPictures::ProductPictures(Limits limits, QObject *parent)
    : QObject(parent)
    , _limits(limits) {}

void ProductPictures::acquire(const QString &codart) {
    // operator[] creates a Loading, unstarted entry on first use, and every acquire stamps
    // lastShown with the next clock tick so that _evict can find the least recently shown picture.
    Entry &entry = _entries[codart];
    ++entry.users;
    entry.lastShown = ++_clock;
    // Only a request still waiting is moved to the back of the queue, the end _startQueued takes
    // first. For a new entry removeOne finds nothing and the code is just appended.
    if (entry.status == Loading && !entry.started) {
        _queue.removeOne(codart);
        _queue.append(codart);
        _startQueued();
    }
}

void ProductPictures::release(const QString &codart) {
    const auto found = _entries.find(codart);
    // A release with no matching acquire is ignored, so users never goes below zero.
    if (found == _entries.end() || found->users == 0)
        return;
    if (--found->users > 0)
        return;
    // For an unstarted request, losing its last user drops both its queue slot and its entry, so a
    // later acquire queues it again. A running fetch keeps its entry and finishes normally.
    if (found->status == Loading && !found->started) {
        _queue.removeOne(codart);
        _entries.erase(found);
    } else if (found->status == Ready) {
        _evict();
    }
}

ProductPictures::Status ProductPictures::status(const QString &codart) const {
    const auto found = _entries.constFind(codart);
    return found == _entries.cend() ? Loading : found->status;
}

QImage ProductPictures::image(const QString &codart) const {
    return _entries.value(codart).image;
}

void ProductPictures::_startQueued() {
    // With parallelFetches 3 and 2 fetches running, one more starts per call.
    while (_running < _limits.parallelFetches && !_queue.isEmpty()) {
        const QString codart = _queue.takeLast();
        _entries[codart].started = true;
        ++_running;
        ++_fetchesStarted;
        // The returned task is not kept; the coroutine runs until its first await and then
        // continues on its own.
        _fetch(codart);
    }
}

QCoro::Task<> ProductPictures::_fetch(QString codart) {
    // After each await, the coroutine returns without touching members if this object was deleted
    // meanwhile.
    QPointer self(this);
    if (!_service)
        _service = MySqlService::create();
    // Never fails: a failed lookup answers no picture.
    auto fetch = _service->getProductImage(codart);
    const std::optional<QByteArray> bytes = co_await fetch;
    if (!self)
        co_return;
    QImage image;
    if (bytes) {
        _countFetched(bytes->size());
        auto decoding = QtConcurrent::run(&pictures::decode, *bytes, _limits.box);
        const std::variant<QImage, QString> decoded = co_await decoding;
        if (!self)
            co_return;
        // An error text leaves the image null, so the entry becomes Missing and the reason is
        // logged.
        if (const QImage *read = std::get_if<QImage>(&decoded))
            image = *read;
        else
            diagnostics::line(QStringLiteral("DEBUG: Imagen descartada para codart: %1 (%2)")
                                  .arg(codart, std::get<QString>(decoded)));
    }
    // The slot is freed before _startQueued so the next waiting request can take it.
    --_running;
    _finish(codart, std::move(image));
    _startQueued();
}

void ProductPictures::_finish(const QString &codart, QImage image) {
    Entry &entry = _entries[codart];
    if (image.isNull()) {
        entry.status = Missing;
    } else {
        entry.status = Ready;
        _heldBytes += image.sizeInBytes();
        entry.image = std::move(image);
    }
    emit changed(codart);
    _evict();
}

void ProductPictures::_countFetched(qint64 bytes) {
    _serviceBytes += bytes;
    // With the default 16 MiB limit, fetches of 10 and then 7 MiB reach 17 MiB, so the second one
    // replaces the service and resets the count to zero.
    if (_serviceBytes <= _limits.serviceBytes)
        return;
    _service = MySqlService::create();
    _serviceBytes = 0;
}

void ProductPictures::_evict() {
    // Pictures with users are never chosen, so heldBytes can stay above cacheBytes while they are
    // on screen.
    while (_heldBytes > _limits.cacheBytes) {
        auto oldest = _entries.end();
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->status == Ready && it->users == 0 &&
                (oldest == _entries.end() || it->lastShown < oldest->lastShown))
                oldest = it;
        if (oldest == _entries.end())
            return; // everything held is on screen
        _heldBytes -= oldest->image.sizeInBytes();
        // The entry is erased rather than just emptied, so status reads Loading again and a later
        // acquire fetches it anew.
        _entries.erase(oldest);
    }
}

#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class MySqlService;

// The pictures of the articles one screen shows, fetched from the photo database and decoded at
// the size they are shown at (see picture_decoding.h). ProductPicture items draw them.
//
// A picture is fetched when an item first shows its article and is then kept while an item
// shows it; pictures no item shows stay in a cache bounded by their decoded bytes, the least
// recently shown going first. An article without a picture, or whose picture failed or could not
// be read, stays "no picture" for the screen's life.
//
// Fetches run a few at a time, the newest request first, and a request that no item wants any
// more is dropped before it starts: flicking through a long grid does not queue a fetch for
// every card it passed, nor hold up the other database work of the device.
class ProductPictures : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a screen")

public:
    enum Status { Loading, Ready, Missing };
    Q_ENUM(Status)

    struct Limits {
        // Decoded pictures that no item shows are dropped beyond this.
        qint64 cacheBytes = 32 * 1024 * 1024;
        // A database service keeps every picture it fetched for its life: it is replaced by a
        // fresh one after fetching this much.
        qint64 serviceBytes = 16 * 1024 * 1024;
        int parallelFetches = 3;
        // The largest a picture is decoded at, in pixels: the largest frame that shows one.
        QSize box{512, 512};
    };

    explicit ProductPictures(QObject *parent = nullptr);
    explicit ProductPictures(Limits limits, QObject *parent = nullptr);

    // An item shows the picture of `codart` from now on; its fetch starts when needed.
    void acquire(const QString &codart);
    // An item no longer shows it.
    void release(const QString &codart);

    Status status(const QString &codart) const;
    // The decoded picture while Ready.
    QImage image(const QString &codart) const;

    // Decoded bytes held, shown or cached.
    qint64 heldBytes() const { return _heldBytes; }
    // Fetches started so far.
    int fetchesStarted() const { return _fetchesStarted; }

signals:
    // The status of `codart` changed.
    void changed(const QString &codart);

private:
    struct Entry {
        Status status = Loading;
        QImage image;
        int users = 0;
        bool started = false;
        quint64 lastShown = 0;
    };

    void _startQueued();
    QCoro::Task<> _fetch(QString codart);
    void _finish(const QString &codart, QImage image);
    void _countFetched(qint64 bytes);
    void _evict();

    Limits _limits;
    QHash<QString, Entry> _entries;
    QStringList _queue; // waiting to start, newest last
    int _running = 0;
    int _fetchesStarted = 0;
    quint64 _clock = 0;
    qint64 _heldBytes = 0;
    std::shared_ptr<MySqlService> _service;
    qint64 _serviceBytes = 0;
};

/*
 * Queues notices and shows the first one until its single-shot timer, a hide or its action ends
 * it; each end shows the next queued notice.
 */
#include "app/notice_center.h"

#include "app/theme.h"

Notice Notice::success(QString text) {
    return {std::move(text), palette::success};
}

Notice Notice::failure(QString text) {
    return {std::move(text), palette::failure};
}

Notice Notice::warning(QString text) {
    return {std::move(text), palette::warning};
}

Notice Notice::information(QString text) {
    return {std::move(text), palette::information};
}

NoticeCenter::NoticeCenter(QObject *parent)
    : QObject(parent) {
    _timer.setSingleShot(true);
    connect(&_timer, &QTimer::timeout, this, &NoticeCenter::hideCurrent);
}

QColor NoticeCenter::textColor() const {
    return _current ? palette::readableTextOn(_current->color) : QColor();
}

// A notice that arrives while another is showing waits its turn.
void NoticeCenter::show(Notice notice) {
    _queue.append(std::move(notice));
    if (!_current)
        showNext();
}

void NoticeCenter::hideCurrent() {
    if (!_current)
        return;
    _timer.stop();
    _current.reset();
    emit currentChanged();
    showNext();
}

void NoticeCenter::triggerAction() {
    if (!_current)
        return;
    // Copied first, because hideCurrent resets _current and the stored action with it.
    const std::function<void()> action = _current->action;
    hideCurrent();
    if (action)
        action();
}

void NoticeCenter::showNext() {
    if (_queue.isEmpty())
        return;
    _current = _queue.takeFirst();
    // Started with a chrono duration: 4000 ms unless the notice sets its own.
    _timer.start(_current->duration);
    emit currentChanged();
}

#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <optional>

// One transient notice at the bottom of the screen.
struct Notice {
    QString text;
    QColor color;
    std::chrono::milliseconds duration{4000};
    QString icon; // Material Icons ligature name, empty for none
    bool bold = false;
    QString actionLabel; // empty: no action button
    std::function<void()> action;

    static Notice success(QString text);
    static Notice failure(QString text);
    static Notice warning(QString text);
    static Notice information(QString text);
};

// Shows notices one after another, each for its duration; the view draws the current one.
class NoticeCenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application shell")
    Q_PROPERTY(bool showing READ showing NOTIFY currentChanged)
    Q_PROPERTY(QString text READ text NOTIFY currentChanged)
    Q_PROPERTY(QColor color READ color NOTIFY currentChanged)
    Q_PROPERTY(QColor textColor READ textColor NOTIFY currentChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY currentChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY currentChanged)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY currentChanged)

public:
    explicit NoticeCenter(QObject *parent = nullptr);

    void show(Notice notice);
    // Hides the current notice at once; the next queued one follows.
    Q_INVOKABLE void hideCurrent();
    // The action button was pressed: the action runs and the notice goes away.
    Q_INVOKABLE void triggerAction();

    const std::optional<Notice> &current() const { return _current; }
    qsizetype queued() const { return _queue.size(); }

    bool showing() const { return _current.has_value(); }
    QString text() const { return _current ? _current->text : QString(); }
    QColor color() const { return _current ? _current->color : QColor(); }
    // What reads on the notice's colour.
    QColor textColor() const;
    QString icon() const { return _current ? _current->icon : QString(); }
    bool bold() const { return _current && _current->bold; }
    QString actionLabel() const { return _current ? _current->actionLabel : QString(); }

signals:
    void currentChanged();

private:
    void showNext();

    std::optional<Notice> _current;
    QList<Notice> _queue;
    QTimer _timer;
};

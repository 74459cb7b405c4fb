#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

class AppShell;
class QKeyEvent;
class Screen;

// A barcode scanner plugged in as a keyboard types a code's text in one burst and ends it with
// Enter. This filter, watching the application's windows, tells such a burst from a person's
// typing by its speed and hands over its text, so none of it lands in the focused field or
// reaches any other key handler.
//
// Every plain character is held back while it may start a burst. A burst is taken when at least
// minimumLength characters followed each other, and Enter followed the last one, each within
// maximumGap: scanners type a character every few milliseconds, while even a fast typist
// leaves 60 ms or more between most keys (and none types 8 keys under 35 ms each and then
// Enter). Whatever turns out not to be a burst is delivered as it was typed, in order, a gap
// later, which a person does not notice.
class KeyboardWedge : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 maximumGap = 35; // ms between two keys of a burst
    static constexpr int minimumLength = 8;  // characters before the Enter

    // Milliseconds from any fixed point; the keys' times are read from it.
    using Clock = std::function<qint64()>;
    // The clock every wedge reads: a steady clock, unless a test sets its own (an empty one
    // restores the steady clock).
    static void useClock(Clock clock);

    // Watches the windows for `screen`, which owns the wedge: while it is the top screen of
    // `shell` with no dialog over it, a scanner's burst goes to `scanned` instead of the keys.
    KeyboardWedge(AppShell &shell, Screen &screen, std::function<void(const QString &)> scanned);
    ~KeyboardWedge() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool _keyPressed(QObject *window, const QKeyEvent &key);
    // Sends the held keys on, as typed.
    void _deliverHeld();
    // The held keys' time is up unless another key came within the gap.
    void _gapElapsed();

    bool _active() const;

    AppShell &_shell;
    Screen &_screen;
    std::function<void(const QString &)> _scanned;
    QTimer _gap;
    QPointer<QObject> _window; // where the held keys were typed
    std::vector<std::unique_ptr<QKeyEvent>> _held;
    QString _text;
    qint64 _lastKey = 0;
    bool _delivering = false;
    bool _swallowEnterRelease = false;
};

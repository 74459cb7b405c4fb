/*
 * Holds back plain characters typed into any window while they may be a scanner burst. It then
 * either hands the burst's text to the callback or replays the held events to their window in
 * order. _keyPressed grows or flushes the burst, the single-shot _gap timer flushes it once keys
 * stop, and one clock shared by every wedge times the keys.
 */
#include "app/keyboard_wedge.h"

#include "app/app_shell.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>

namespace {
// A function-local static, so every wedge shares it; it stays empty until useClock sets it.
KeyboardWedge::Clock &injectedClock() {
    static KeyboardWedge::Clock current;
    return current;
}

qint64 now() {
    if (injectedClock())
        return injectedClock()();
    static QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

bool isEnter(const QKeyEvent &key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Shift and the like, which a scanner presses around capitals: they neither end a burst nor
// do anything in a field by themselves.
bool isModifierOnly(const QKeyEvent &key) {
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

// A character a scanner may type: printable text with no modifier beyond Shift.
bool isPlainCharacter(const QKeyEvent &key) {
    // Keypad is allowed alongside Shift, so digits typed on a numeric pad still count as plain
    // characters.
    const Qt::KeyboardModifiers others =
        key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return others == Qt::NoModifier && key.text().size() == 1 && key.text().at(0).isPrint();
}
} // namespace

void KeyboardWedge::useClock(Clock source) {
    injectedClock() = std::move(source);
}

KeyboardWedge::KeyboardWedge(AppShell &shell, Screen &screen,
                             std::function<void(const QString &)> scanned)
    : _shell(shell)
    , _screen(screen)
    , _scanned(std::move(scanned)) {
    _gap.setSingleShot(true);
    _gap.setInterval(int(maximumGap));
    connect(&_gap, &QTimer::timeout, this, &KeyboardWedge::_gapElapsed);
    qApp->installEventFilter(this);
}

KeyboardWedge::~KeyboardWedge() {
    qApp->removeEventFilter(this);
}

bool KeyboardWedge::_active() const {
    return _shell.navigator()->top() == &_screen && _shell.dialogs()->openDialogs().isEmpty();
}

bool KeyboardWedge::eventFilter(QObject *watched, QEvent *event) {
    // Keys reach a window first and the window passes them to its focused item: the window is
    // where a burst is caught, before any item sees it.
    if (_delivering || !watched->isWindowType() ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    const auto &key = static_cast<const QKeyEvent &>(*event);
    if (isModifierOnly(key))
        return false;
    if (event->type() == QEvent::KeyRelease) {
        if (_swallowEnterRelease && isEnter(key)) {
            _swallowEnterRelease = false;
            return true;
        }
        // A held key's release waits with it.
        if (!_held.empty() && watched == _window && isPlainCharacter(key)) {
            _held.emplace_back(static_cast<QKeyEvent *>(key.clone()));
            return true;
        }
        return false;
    }
    return _keyPressed(watched, key);
}

bool KeyboardWedge::_keyPressed(QObject *window, const QKeyEvent &key) {
    const qint64 time = now();
    // With maximumGap at 35, a key 34 ms after the last one continues the burst, and one at 35 ms
    // does not.
    const bool inBurst = !_held.empty() && window == _window && time - _lastKey < maximumGap;
    // Example: eight characters 10 ms apart, then Enter, pass their text to _scanned. After only
    // seven, Enter is not plain, so the seven keys are replayed and Enter goes on as usual.
    if (isEnter(key) && inBurst && _text.size() >= minimumLength && !key.isAutoRepeat()) {
        const QString text = _text;
        _held.clear();
        _text.clear();
        _gap.stop();
        // The Enter press was eaten, so its release is eaten too, or the focused item would see a
        // lone release.
        _swallowEnterRelease = true;
        _scanned(text);
        return true;
    }
    // A key after the gap, or in another window, flushes the older keys first so they stay ahead
    // of it.
    if (!inBurst)
        _deliverHeld();
    if (!isPlainCharacter(key) || key.isAutoRepeat() || !_active()) {
        _deliverHeld();
        return false;
    }
    _window = window;
    _held.emplace_back(static_cast<QKeyEvent *>(key.clone()));
    _text += key.text();
    _lastKey = time;
    _gap.start();
    return true;
}

// The clock may show the gap is not over when the timer fires; it then waits the remainder, e.g. 5
// ms when 30 have passed.
void KeyboardWedge::_gapElapsed() {
    const qint64 waited = now() - _lastKey;
    if (waited < maximumGap)
        _gap.start(int(maximumGap - waited));
    else
        _deliverHeld();
}

void KeyboardWedge::_deliverHeld() {
    _gap.stop();
    // The keys are moved out first, so a replayed key that reaches this filter again finds an
    // empty burst. _delivering lets replays pass unfiltered, and if the window is gone they are
    // dropped.
    std::vector<std::unique_ptr<QKeyEvent>> held = std::move(_held);
    _held.clear();
    _text.clear();
    _delivering = true;
    for (const std::unique_ptr<QKeyEvent> &key : held)
        if (_window)
            QCoreApplication::sendEvent(_window, key.get());
    _delivering = false;
}

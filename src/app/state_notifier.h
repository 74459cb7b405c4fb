#pragma once

#include <QObject>

// The signal half of StateNotifier (a template cannot carry signals of its own).
class StateNotifierBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    // The value was replaced.
    void changed();
};

// Holds a screen's one immutable state value. Every change replaces the value as a whole (the
// screen builds the new one with the state's copyWith) and notifies the listeners, which
// redraw from value().
template<typename State>
class StateNotifier : public StateNotifierBase {
public:
    explicit StateNotifier(State initial, QObject *parent = nullptr)
        : StateNotifierBase(parent)
        , _value(std::move(initial)) {}

    const State &value() const { return _value; }
    void setValue(State value) {
        _value = std::move(value);
        emit changed();
    }

private:
    State _value;
};

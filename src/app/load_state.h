#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// What a list screen shows: its placeholders while the first load runs, the error panel when
// that load failed, the empty state when there is nothing to list, or the list itself. A failed
// refresh over a shown list stays Ready: an outage is not an empty list.
namespace LoadState {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Loading,
    Failed,
    Empty,
    Ready,
};
Q_ENUM_NS(Value)

} // namespace LoadState

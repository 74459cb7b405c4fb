pragma Singleton
import QtQuick

// The one clock behind every pulsing status dot: from 0 to 1 in 1800 ms and back. It only
// ticks while a card of an active table is alive, so an idle floor costs nothing; and it ticks
// 25 times a second rather than at the display's rate, which keeps a slow pulse smooth while
// redrawing the dots half as often.
Item {
    id: clock

    readonly property int halfPeriod: 1800
    // Cards of active tables that follow the clock.
    property int users: 0
    // Milliseconds into the current up-and-down cycle.
    property int elapsed: 0
    readonly property real value: elapsed < halfPeriod ? elapsed / halfPeriod : (2 * halfPeriod - elapsed) / halfPeriod

    Timer {
        interval: 40
        repeat: true
        running: clock.users > 0
        onTriggered: clock.elapsed = (clock.elapsed + interval) % (2 * clock.halfPeriod)
    }
}

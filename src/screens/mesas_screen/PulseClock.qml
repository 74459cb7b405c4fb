pragma Singleton
import QtQuick

// The one clock behind every pulsing status dot: 1800 ms up, 1800 ms down. It only ticks while
// a card of an active table is alive, so an idle floor costs nothing.
Item {
    id: clock

    // Cards of active tables that follow the clock.
    property int users: 0
    property real value: 0

    SequentialAnimation on value  {
        loops: Animation.Infinite
        running: true
        paused: clock.users === 0

        NumberAnimation {
            from: 0
            to: 1
            duration: 1800
        }

        NumberAnimation {
            from: 1
            to: 0
            duration: 1800
        }
    }
}

pragma Singleton
import QtQuick

// The one clock behind every shimmer block: the band crosses the window in 1500 ms, again and
// again, while at least one block is shown.
Item {
    id: clock

    readonly property real bandWidth: 160
    // Shimmer blocks shown right now.
    property int users: 0
    // Where the band is, from 0 (left of the window) to 1 (right of it).
    property real sweep

    NumberAnimation {
        target: clock
        property: "sweep"
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: clock.users > 0
    }
}

import QtQuick
import Restaurante

// A placeholder block while a list loads: grey, with a white band sweeping across. The band
// crosses the window, so the blocks of a view show one band passing over them all.
Rectangle {
    id: block

    // Whether this block is counted among the clock's users.
    property bool ticking: false

    function followClock() {
        if (visible === ticking)
            return;
        ShimmerClock.users += visible ? 1 : -1;
        ticking = visible;
    }

    color: Theme.grey200
    clip: true
    onVisibleChanged: followClock()
    Component.onCompleted: followClock()
    Component.onDestruction: {
        if (ticking)
            ShimmerClock.users -= 1;
    }

    Rectangle {
        // Evaluated again at every tick, so the band stays in place wherever layout moves the
        // block.
        x: ShimmerClock.sweep * (block.Window.width + width) - width - block.mapToItem(null, 0, 0).x
        width: ShimmerClock.bandWidth
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal

            GradientStop {
                position: 0
                color: "transparent"
            }

            GradientStop {
                position: 0.5
                color: "white"
            }

            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }
}

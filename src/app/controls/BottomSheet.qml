import QtQuick
import QtQuick.Controls
import Restaurante

// A sheet that rises from the bottom of the window over everything else, with rounded top
// corners; a tap outside it closes it. Its content goes inside, as in any popup.
Popup {
    id: sheet

    function restingY() {
        return parent.height - height;
    }

    parent: Overlay.overlay
    modal: true
    width: parent.width
    height: Math.min(implicitHeight, parent.height * 0.9)
    y: restingY()
    padding: 0
    topPadding: Theme.spacingS
    // The rise sets y; then y follows the sheet's height again.
    onOpened: y = Qt.binding(restingY)

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent.height
            to: sheet.restingY()
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "y"
            to: sheet.parent.height
            duration: 150
        }
    }

    background: Rectangle {
        radius: Theme.radiusL
        color: "white"

        // Squares the bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }
}

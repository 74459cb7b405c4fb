import QtQuick
import Restaurante

// The database reachability under the floor's title; a change cross-fades in 300 ms.
Item {
    id: indicator

    property string label
    property string icon
    property color color
    // What the fading-in row shows; the fading-out row keeps what was shown before.
    property var shown: ({
            "label": "",
            "icon": "",
            "color": "transparent"
        })

    function swap() {
        previous.values = shown;
        shown = {
            "label": label,
            "icon": icon,
            "color": color
        };
        crossFade.restart();
    }

    implicitWidth: current.implicitWidth
    implicitHeight: current.implicitHeight
    // Label, icon and colour change together: take them once all three have.
    onLabelChanged: swapSoon.restart()
    Component.onCompleted: shown = {
        "label": label,
        "icon": icon,
        "color": color
    }

    component StatusRow: Row {
        property var values

        spacing: Theme.spacingIconText

        IconLabel {
            iconName: parent.values.icon
            size: Theme.iconS
            color: parent.values.color
        }

        TextLabel {
            text: parent.values.label
            font.pixelSize: Theme.fontCaption
            font.bold: true
            color: parent.values.color
        }
    }

    Timer {
        id: swapSoon

        interval: 0
        onTriggered: indicator.swap()
    }

    StatusRow {
        id: previous

        values: indicator.shown
        opacity: 0
    }

    StatusRow {
        id: current

        objectName: "connectionStatus"
        values: indicator.shown
    }

    ParallelAnimation {
        id: crossFade

        NumberAnimation {
            target: previous
            property: "opacity"
            from: 1
            to: 0
            duration: 300
        }

        NumberAnimation {
            target: current
            property: "opacity"
            from: 0
            to: 1
            duration: 300
        }
    }
}

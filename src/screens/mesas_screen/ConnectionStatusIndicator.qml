import QtQuick
import QtQuick.Controls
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
    onLabelChanged: Qt.callLater(swap)
    Component.onCompleted: shown = {
        "label": label,
        "icon": icon,
        "color": color
    }

    component StatusRow: Row {
        property var values

        spacing: 6

        Label {
            text: parent.values.icon
            font.family: Theme.iconFontFamily
            font.pixelSize: 16
            color: parent.values.color
        }

        Label {
            text: parent.values.label
            font.pixelSize: 12
            font.bold: true
            color: parent.values.color
        }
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

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Comandas

// Tickets in one column, each card as tall as its lines, pulled down to reload.
Item {
    id: layout

    required property ComandasScreen screen
    required property ComandaListModel tickets
    readonly property real pulled: Math.max(0, list.originY - list.topMargin - list.contentY)
    // How far the list is pulled down to reload.
    readonly property real reloadPull: 72

    objectName: "phoneLayout"

    ListView {
        id: list

        anchors.fill: parent
        topMargin: Theme.spacingM
        bottomMargin: Theme.spacingM
        spacing: Theme.spacingM
        model: layout.tickets
        onDragEnded: {
            if (layout.pulled > layout.reloadPull)
                layout.screen.refresh();
        }

        delegate: ComandaCardClean {
            x: Theme.spacingM
            width: list.width - 2 * Theme.spacingM
            screen: layout.screen
        }
    }

    BusyIndicator {
        visible: layout.pulled > 0
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(layout.pulled, layout.reloadPull) / 2
        width: 40
        height: 40
        opacity: Math.min(1, layout.pulled / layout.reloadPull)
    }
}

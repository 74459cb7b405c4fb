import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.Mesas

// The table floor. While the first load runs it shows placeholders, when it failed the error
// panel; then the grid of cards, scrolling under a header that hides on the way down and
// comes back as a whole on the way up.
Page {
    id: page

    required property MesasScreen screen
    readonly property bool onFloor: screen.display === MesasScreen.Floor
    // How far the header is pushed up, from 0 to its height.
    property real headerShift: 0
    readonly property real restY: grid.originY - grid.topMargin
    readonly property real pulled: Math.max(0, restY - grid.contentY)

    background: Rectangle {
        color: Theme.grey100
    }

    GridView {
        id: grid

        readonly property int columns: page.screen.columnsFor(page.width)
        property real lastY: 0

        objectName: "mesasGrid"
        visible: page.onFloor
        anchors.fill: parent
        anchors.leftMargin: 16
        // Each cell carries the 16 gap at its right and bottom.
        cellWidth: width / columns
        cellHeight: cellWidth
        topMargin: header.height + 16
        bottomMargin: 80 - 16
        flickableDirection: Flickable.VerticalFlick
        model: page.screen.mesas
        onContentYChanged: {
            const delta = contentY - lastY;
            lastY = contentY;
            if (contentY <= page.restY) {
                page.headerShift = 0;
            } else if (verticalOvershoot > 0)
            // Springing back from past the end is no scroll up.
            {
            } else if (delta > 0) {
                showHeader.stop();
                page.headerShift = Math.min(header.height, page.headerShift + delta);
            } else if (delta < 0 && page.headerShift > 0 && !showHeader.running) {
                showHeader.start();
            }
        }
        // The header's height changes with the display mode: start again at the top.
        onTopMarginChanged: contentY = originY - topMargin
        onDragEnded: {
            if (page.pulled > 72)
                page.screen.refresh();
        }

        delegate: Item {
            required property mesaCard card
            required property int index

            width: grid.cellWidth
            height: grid.cellHeight

            MesaCard {
                width: parent.width - 16
                height: width
                card: parent.card
                onTapped: page.screen.openMesa(parent.index)
            }
        }
    }

    NumberAnimation {
        id: showHeader

        target: page
        property: "headerShift"
        to: 0
        duration: 150
    }

    // A new filter, sort or location: the new grid fades in from the top.
    NumberAnimation {
        id: gridFade

        target: grid
        property: "opacity"
        from: 0
        to: 1
        duration: 300
    }

    Connections {
        function onGridKeyChanged() {
            grid.contentY = page.restY;
            page.headerShift = 0;
            gridFade.restart();
        }

        target: page.screen
    }

    Label {
        objectName: "emptyText"
        visible: page.onFloor && grid.count === 0
        x: (page.width - width) / 2
        y: header.height + (page.height - header.height - height) / 2
        text: "No hay mesas con el filtro seleccionado."
        color: Theme.grey600
        font.pixelSize: 16
    }

    // Pull-to-refresh.
    BusyIndicator {
        objectName: "refreshIndicator"
        visible: page.onFloor && (page.pulled > 0 || page.screen.refreshing)
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: header.y + header.height + Math.min(page.pulled, 72) / 2
        width: 40
        height: 40
        opacity: page.screen.refreshing ? 1 : Math.min(1, page.pulled / 72)
    }

    Column {
        id: header

        width: parent.width
        y: page.onFloor ? -page.headerShift : 0
        z: 2

        FloorToolbar {
            width: parent.width
            screen: page.screen
        }

        FilterBar {
            width: parent.width
            visible: page.onFloor
            screen: page.screen
        }
    }

    // The header's shadow while cards scroll under it.
    Rectangle {
        anchors.top: header.bottom
        width: parent.width
        height: 4
        z: 2
        visible: !page.onFloor || grid.contentY > page.restY + 1
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0.12)
            }

            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }

    LoadingFloor {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.screen.display === MesasScreen.Loading
        columns: grid.columns
    }

    ErrorDisplay {
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        visible: page.screen.display === MesasScreen.Failed
        onReconnect: page.screen.reconnect()
    }
}

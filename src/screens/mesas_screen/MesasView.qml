pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.Mesas

// The table floor. Its title bar shows the connection status under the title, the fair button,
// the alert bell and the main menu; under it the filter bar. While the first load runs the page
// shows placeholders, when it failed the error panel; then the grid of cards, scrolling under a
// header that hides on the way down and comes back as a whole on the way up.
AppPage {
    id: page

    required property MesasScreen screen
    // Once a first load has succeeded, even when the filter leaves no table.
    readonly property bool onFloor: screen.loadState === LoadState.Ready || screen.loadState === LoadState.Empty
    readonly property real restY: grid.originY - grid.topMargin
    readonly property real pulled: Math.max(0, restY - grid.contentY)
    // How far the grid is pulled down to reload.
    readonly property real reloadPull: 72

    titleText: screen.title
    contentUnderHeader: true
    headerShadow: !onFloor || grid.contentY > restY + 1

    background: Rectangle {
        color: Theme.grey100
    }

    subtitle: Row {
        spacing: Theme.spacingS

        ConnectionStatusIndicator {
            label: page.screen.connectionLabel
            icon: page.screen.connectionIcon
            color: page.screen.connectionColor
        }

        // Offline: how old the cards below are.
        TextLabel {
            objectName: "staleSince"
            visible: text !== ""
            text: page.screen.staleSince
            color: "white"
            opacity: 0.8
            font.pixelSize: Theme.fontCaption
        }
    }

    actions: [
        IconButton {
            objectName: "feriaButton"
            visible: page.screen.showFeriaButton
            iconName: "campaign"
            tooltip: "Notificar Clientes de Feria"
            Material.foreground: Theme.blueAccent
            onClicked: page.screen.notifyFeriaClients()
        },
        IconButton {
            id: bell

            objectName: "alertButton"
            iconName: "notifications_none"
            tooltip: "Centro de Alertas"
            onClicked: page.screen.showAlerts()

            Rectangle {
                objectName: "alertBadge"
                visible: page.screen.alertCount > 0
                // Over the bell's top right corner: 4 above it and 6 to its right.
                x: bell.width / 2 + Theme.iconM / 2 + 6 - width
                y: bell.height / 2 - Theme.iconM / 2 - 4
                width: Math.max(height, count.implicitWidth + Theme.spacingS)
                height: 18
                radius: height / 2
                color: Theme.failure
                border.color: "white"
                border.width: 1.5

                TextLabel {
                    id: count

                    objectName: "alertBadgeCount"
                    anchors.centerIn: parent
                    text: page.screen.alertCount
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontOverline
                    font.bold: true
                }
            }
        },
        IconButton {
            objectName: "menuButton"
            iconName: "more_vert"
            onClicked: mainMenu.openUnder(this)
        }
    ]

    extension: FilterBar {
        width: parent.width
        visible: page.onFloor
        screen: page.screen
    }

    // In the window's overlay, so it takes the window's colours rather than the title bar's.
    ActionMenu {
        id: mainMenu

        objectName: "mainMenu"
        parent: Overlay.overlay
        entries: page.screen.menuEntries
        onChosen: action => page.screen.chooseMenuAction(action)
    }

    GridView {
        id: grid

        readonly property int columns: page.screen.columnsFor(page.width)
        property real lastY: 0

        objectName: "mesasGrid"
        visible: page.onFloor
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        // Each cell carries the gap at its right and bottom.
        cellWidth: width / columns
        cellHeight: cellWidth
        topMargin: page.headerHeight + Theme.spacingL
        bottomMargin: 80 - Theme.spacingL
        flickableDirection: Flickable.VerticalFlick
        model: page.screen.mesas
        onContentYChanged: {
            const delta = contentY - lastY;
            lastY = contentY;
            if (contentY <= page.restY) {
                page.headerShift = 0;
            } else if (verticalOvershoot > 0) {
                // Springing back from past the end is no scroll up.
                return;
            } else if (delta > 0) {
                showHeader.stop();
                page.headerShift = Math.min(page.headerHeight, page.headerShift + delta);
            } else if (delta < 0 && page.headerShift > 0 && !showHeader.running) {
                showHeader.start();
            }
        }
        // The header's height changes with the load state: start again at the top.
        onTopMarginChanged: contentY = originY - topMargin
        onDragEnded: {
            if (page.pulled > page.reloadPull)
                page.screen.refresh();
        }

        delegate: Item {
            id: cell

            required property mesaCard card
            required property int index

            width: grid.cellWidth
            height: grid.cellHeight

            MesaCard {
                width: parent.width - Theme.spacingL
                height: width
                // Offline the cards are the last known state: dimmed, so nobody reads them as now.
                opacity: page.screen.stale ? 0.55 : 1
                card: cell.card
                onTapped: page.screen.openMesa(cell.index)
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

    LoadStateLayer {
        y: page.headerHeight
        width: parent.width
        height: parent.height - y
        loadState: page.screen.loadState
        emptyText: "No hay mesas con el filtro seleccionado."
        onRetry: page.screen.reconnect()

        placeholder: LoadingFloor {
            anchors.fill: parent
            columns: grid.columns
        }
    }

    // Pull-to-refresh.
    BusyIndicator {
        objectName: "refreshIndicator"
        visible: page.onFloor && (page.pulled > 0 || page.screen.refreshing)
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: page.headerHeight - page.headerShift + Math.min(page.pulled, page.reloadPull) / 2
        width: 40
        height: 40
        opacity: page.screen.refreshing ? 1 : Math.min(1, page.pulled / page.reloadPull)
    }
}

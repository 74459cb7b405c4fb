import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The floor's title bar: "Mesas - " and the user's name over the connection status, then the
// fair notification button, the alert bell and the main menu.
ToolBar {
    id: toolbar

    required property MesasScreen screen

    height: 56
    Material.background: Theme.primary
    Material.foreground: "white"
    Material.elevation: 1

    // In the window's overlay, so it takes the window's colours rather than the toolbar's.
    MainMenu {
        id: mainMenu

        parent: Overlay.overlay
        screen: toolbar.screen
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        spacing: 0

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: toolbar.screen.title
                font.pixelSize: 18
                font.weight: Font.Medium
                elide: Text.ElideRight
            }

            ConnectionStatusIndicator {
                label: toolbar.screen.connectionLabel
                icon: toolbar.screen.connectionIcon
                color: toolbar.screen.connectionColor
            }
        }

        IconButton {
            objectName: "feriaButton"
            visible: toolbar.screen.showFeriaButton
            iconName: "campaign"
            tooltip: "Notificar Clientes de Feria"
            Material.foreground: Theme.blueAccent
            onClicked: toolbar.screen.notifyFeriaClients()
        }

        IconButton {
            id: bell

            objectName: "alertButton"
            iconName: "notifications_none"
            tooltip: "Centro de Alertas"
            onClicked: toolbar.screen.showAlerts()

            Rectangle {
                objectName: "alertBadge"
                visible: toolbar.screen.alertCount > 0
                // Over the bell's top right corner: 4 above it and 6 to its right.
                x: bell.width / 2 + 12 + 6 - width
                y: bell.height / 2 - 12 - 4
                width: Math.max(18, count.implicitWidth + 8)
                height: 18
                radius: 9
                color: Theme.failure
                border.color: "white"
                border.width: 1.5

                Label {
                    id: count

                    objectName: "alertBadgeCount"
                    anchors.centerIn: parent
                    text: toolbar.screen.alertCount
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.bold: true
                }
            }
        }

        IconButton {
            id: menuButton

            objectName: "menuButton"
            iconName: "more_vert"
            onClicked: {
                const corner = mapToItem(mainMenu.parent, width, height);
                mainMenu.x = corner.x - mainMenu.width;
                mainMenu.y = corner.y;
                mainMenu.open();
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.ProductsFeria

// The cart bar, rounded at the top: the units with an arrow that opens the cart details, and the
// green button with the cart's total that starts the checkout. While a fair table is being taken
// the button reads "Asignando..." and the bar does not react.
Rectangle {
    id: bar

    required property FeriaCatalogueScreen screen
    readonly property bool locked: screen.assigningTable

    signal detailsRequested

    objectName: "cartBar"
    height: 65
    radius: Theme.radiusM
    color: Theme.primary

    // Squares the bottom corners.
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: parent.radius
        color: parent.color
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingM
        spacing: Theme.spacingM

        Item {
            objectName: "cartDetailsButton"
            Layout.fillWidth: true
            Layout.fillHeight: true
            enabled: !bar.locked

            RowLayout {
                anchors.fill: parent
                spacing: Theme.spacingS

                IconLabel {
                    iconName: "shopping_cart"
                    color: bar.locked ? Theme.grey400 : "white"
                }

                TextLabel {
                    objectName: "cartCount"
                    Layout.fillWidth: true
                    text: bar.screen.cartCount + " ítems"
                    color: bar.locked ? Theme.grey400 : "white"
                    font.pixelSize: Theme.fontSubtitle
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }

                IconLabel {
                    iconName: "keyboard_arrow_up"
                    color: bar.locked ? Theme.grey400 : "white"
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: bar.detailsRequested()
            }
        }

        Button {
            objectName: "checkoutButton"
            enabled: !bar.locked
            Material.background: Theme.success
            Material.foreground: "white"
            onClicked: bar.screen.checkout()

            contentItem: Row {
                spacing: Theme.spacingS

                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: bar.locked
                    running: visible
                    width: Theme.iconM
                    height: Theme.iconM
                    Material.accent: "white"
                }

                TextLabel {
                    objectName: "cartTotal"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.locked ? "Asignando..." : bar.screen.cartTotal
                    color: "white"
                    font.pixelSize: Theme.fontSubtitle
                    font.bold: true
                }

                IconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !bar.locked
                    iconName: "arrow_forward"
                    color: "white"
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// Pinned under the lines of a fair order: its total, "NOTIFICAR AL CLIENTE" (a spinner and
// "Enviando..." while the message is on its way) and "PEDIDO ENTREGADO".
Pane {
    id: summary

    property string total
    // A notification is on its way: the notify button waits for it.
    property bool sending: false
    // False while a delivery runs.
    property bool deliverEnabled: true

    signal notifyClicked
    signal deliverClicked

    objectName: "orderFeriaSummary"
    padding: Theme.spacingL
    Material.elevation: 8

    background: Rectangle {
        color: "white"
        radius: Theme.radiusL

        // Square at the bottom: only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingS

        RowLayout {
            Layout.fillWidth: true

            TextLabel {
                Layout.fillWidth: true
                text: "Total de la Orden"
                font.pixelSize: Theme.fontSubtitle
            }

            TextLabel {
                objectName: "orderTotal"
                text: summary.total
                font.pixelSize: Theme.fontTitleLarge
                font.bold: true
                color: Theme.primary
            }
        }

        Button {
            objectName: "notifyButton"
            Layout.fillWidth: true
            enabled: !summary.sending
            flat: true
            onClicked: summary.notifyClicked()

            contentItem: RowLayout {
                spacing: Theme.spacingS

                Item {
                    Layout.fillWidth: true
                }

                BusyIndicator {
                    objectName: "notifySpinner"
                    implicitWidth: Theme.iconSm
                    implicitHeight: Theme.iconSm
                    padding: 0
                    visible: summary.sending
                    running: visible
                }

                IconLabel {
                    visible: !summary.sending
                    iconName: "phone"
                    size: Theme.iconSm
                    color: Theme.primary
                }

                TextLabel {
                    objectName: "notifyText"
                    text: summary.sending ? "Enviando..." : "NOTIFICAR AL CLIENTE"
                    color: summary.sending ? Theme.grey600 : Theme.primary
                    font.bold: true
                }

                Item {
                    Layout.fillWidth: true
                }
            }

            // Outlined.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: parent.topInset
                anchors.bottomMargin: parent.bottomInset
                radius: Theme.spacingXs
                color: "transparent"
                border.color: summary.sending ? Theme.grey400 : Theme.primary
            }
        }

        Button {
            objectName: "deliverButton"
            Layout.fillWidth: true
            enabled: summary.deliverEnabled
            Material.background: Theme.success
            Material.foreground: "white"
            onClicked: summary.deliverClicked()

            contentItem: RowLayout {
                spacing: Theme.spacingS

                Item {
                    Layout.fillWidth: true
                }

                IconLabel {
                    iconName: "check_circle"
                    size: Theme.iconSm
                    color: "white"
                }

                TextLabel {
                    text: "PEDIDO ENTREGADO"
                    color: "white"
                    font.bold: true
                }

                Item {
                    Layout.fillWidth: true
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// The first load failed: what happened and a way to try again.
Item {
    id: display

    signal reconnect

    objectName: "errorDisplay"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        spacing: 0

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "wifi_off"
            font.family: Theme.iconFontFamily
            font.pixelSize: 60
            color: Theme.grey400
        }

        Label {
            Layout.topMargin: 16
            Layout.alignment: Qt.AlignHCenter
            text: "Error de Conexión"
            font.pixelSize: 24
        }

        Label {
            Layout.topMargin: 8
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No se pudo cargar la información. Revisa tu conexión e intenta de nuevo."
            color: Theme.grey600
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "reconnectButton"
            Layout.topMargin: 24
            Layout.alignment: Qt.AlignHCenter
            Material.background: Theme.primary
            Material.foreground: "white"
            onClicked: display.reconnect()

            contentItem: Row {
                spacing: 8

                Label {
                    text: "refresh"
                    font.family: Theme.iconFontFamily
                    font.pixelSize: 18
                    color: "white"
                    anchors.verticalCenter: parent.verticalCenter
                }

                Label {
                    text: "Reconectar"
                    color: "white"
                    font.weight: Font.Medium
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// A list that could not be loaded: what happened and a button to try again. The texts default to
// a lost connection.
Item {
    id: panel

    property string iconName: "wifi_off"
    property color iconColor: Theme.grey400
    property string title: "Error de Conexión"
    property string message: "No se pudo cargar la información. Revisa tu conexión e intenta de nuevo."
    property string retryText: "Reconectar"

    signal retry

    objectName: "errorDisplay"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        spacing: 0

        IconLabel {
            Layout.alignment: Qt.AlignHCenter
            iconName: panel.iconName
            size: Theme.iconXl
            color: panel.iconColor
        }

        TextLabel {
            visible: panel.title !== ""
            Layout.topMargin: Theme.spacingL
            Layout.alignment: Qt.AlignHCenter
            text: panel.title
            font.pixelSize: Theme.fontHeadline
        }

        TextLabel {
            objectName: "errorMessage"
            Layout.topMargin: panel.title !== "" ? Theme.spacingS : Theme.spacingL
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: panel.message
            color: Theme.grey600
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "reconnectButton"
            Layout.topMargin: Theme.spacingXl
            Layout.alignment: Qt.AlignHCenter
            Material.background: Theme.primary
            Material.foreground: "white"
            onClicked: panel.retry()

            contentItem: Row {
                spacing: Theme.spacingS

                IconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "refresh"
                    size: Theme.iconSm
                    color: "white"
                }

                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: panel.retryText
                    color: "white"
                    font.weight: Font.Medium
                }
            }
        }
    }
}

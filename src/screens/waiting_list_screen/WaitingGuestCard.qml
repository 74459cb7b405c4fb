import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.WaitingList

// One waiting guest: their place in the queue, name, party and wait, and the buttons that
// seat or cancel them (no confirmation).
Item {
    id: card

    required property waitingRow modelData

    signal seat(int idEspera)
    signal cancel(int idEspera)

    objectName: "guestCard"
    implicitHeight: frame.implicitHeight + 2 * Theme.spacingXs

    Rectangle {
        id: frame

        anchors.fill: parent
        anchors.leftMargin: Theme.spacingM
        anchors.rightMargin: Theme.spacingM
        anchors.topMargin: Theme.spacingXs
        anchors.bottomMargin: Theme.spacingXs
        implicitHeight: row.implicitHeight + 2 * Theme.spacingM
        radius: Theme.radiusM
        color: "white"
        border.color: Theme.grey300

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.leftMargin: Theme.spacingL
            anchors.rightMargin: Theme.spacingS
            spacing: Theme.spacingL

            Rectangle {
                Layout.preferredWidth: Theme.iconL
                Layout.preferredHeight: Theme.iconL
                radius: width / 2
                color: Theme.primary

                TextLabel {
                    objectName: "guestPosition"
                    anchors.centerIn: parent
                    text: card.modelData.position
                    color: "white"
                    font.bold: true
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXxs

                TextLabel {
                    objectName: "guestName"
                    Layout.fillWidth: true
                    text: card.modelData.nombre
                    font.bold: true
                    font.pixelSize: Theme.fontSubtitle
                    elide: Text.ElideRight
                }

                TextLabel {
                    objectName: "guestDetail"
                    Layout.fillWidth: true
                    text: card.modelData.detail
                    color: Theme.grey600
                    wrapMode: Text.Wrap
                }
            }

            IconButton {
                objectName: "seatButton"
                iconName: "check_circle"
                tooltip: "Sentar Cliente"
                enabled: !card.modelData.busy
                Material.foreground: Theme.success
                onClicked: card.seat(card.modelData.idEspera)
            }

            IconButton {
                objectName: "cancelButton"
                iconName: "cancel"
                tooltip: "Cancelar"
                enabled: !card.modelData.busy
                Material.foreground: Theme.failure
                onClicked: card.cancel(card.modelData.idEspera)
            }
        }
    }
}

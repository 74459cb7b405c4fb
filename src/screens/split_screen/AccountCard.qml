pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Split

// One account: its icon, name and total, the delete button of a separate account, then its
// lines, or "Vacía". The main account's card stands lower than the separate accounts' cards.
Pane {
    id: card

    required property accountCard account

    signal lineTapped(int line)
    signal deleteClicked

    objectName: "account:" + account.nombre
    padding: Theme.spacingM
    Material.elevation: account.principal ? 1 : 4
    Material.background: "white"

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingS

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingM

            IconLabel {
                iconName: card.account.principal ? "receipt_long" : "person_pin"
                size: Theme.iconL
                color: card.account.principal ? Theme.primary : Theme.warning
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                TextLabel {
                    objectName: "accountTitle"
                    Layout.fillWidth: true
                    text: card.account.nombre
                    font.pixelSize: Theme.fontSubtitle
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }

                TextLabel {
                    objectName: "accountTotal"
                    text: card.account.total
                    color: Theme.grey700
                }
            }

            IconButton {
                objectName: "deleteAccount"
                visible: !card.account.principal
                tooltip: "Eliminar Cuenta"
                onClicked: card.deleteClicked()

                contentItem: IconLabel {
                    iconName: "delete"
                    color: Theme.failure
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.grey300
        }

        ListView {
            id: lines

            objectName: "accountLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: count > 0
            clip: true
            model: card.account.lines

            delegate: SplitLineRow {
                required property splitLine modelData
                required property int index

                width: ListView.view.width
                line: modelData
                onClicked: card.lineTapped(index)
            }
        }

        TextLabel {
            objectName: "emptyAccount"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: lines.count === 0
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "Vacía"
            color: Theme.grey600
        }
    }
}

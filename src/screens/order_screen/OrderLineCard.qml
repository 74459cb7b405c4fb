import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Order

// One line of the order: units and name, its note, the plus button of an open table and the
// line's amount. Tapping it says how long ago it was ordered.
ItemDelegate {
    id: card

    required property orderLine line
    property bool canAddUnits: false
    property bool addEnabled: true

    signal addClicked

    objectName: "orderLine:" + line.heading
    padding: Theme.spacingM

    background: Rectangle {
        radius: Theme.spacingS
        color: card.down ? Theme.grey100 : "white"
        border.color: Theme.grey200
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM

        IconLabel {
            iconName: "restaurant"
            color: Theme.primary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs

            TextLabel {
                objectName: "lineHeading"
                Layout.fillWidth: true
                text: card.line.heading
                font.bold: true
                wrapMode: Text.Wrap
            }

            TextLabel {
                objectName: "lineNote"
                Layout.fillWidth: true
                visible: text !== ""
                text: card.line.note
                color: Theme.grey600
                font.italic: true
                wrapMode: Text.Wrap
            }
        }

        IconButton {
            objectName: "addUnits"
            visible: card.canAddUnits
            enabled: card.addEnabled
            tooltip: "Añadir más"
            onClicked: card.addClicked()

            contentItem: IconLabel {
                iconName: "add_circle_outline"
                color: card.addEnabled ? Theme.accent : Theme.grey400
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        TextLabel {
            objectName: "lineAmount"
            // One column of amounts down the list.
            Layout.minimumWidth: 2 * Theme.touchTarget
            horizontalAlignment: Text.AlignRight
            text: card.line.amount
            font.weight: Font.Medium
        }
    }
}

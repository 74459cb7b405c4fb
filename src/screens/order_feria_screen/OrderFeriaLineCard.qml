import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Order

// One line of a fair order as the pick-up counter checks it against the tray: units and name,
// its note, and the line's amount. Nothing to tap.
Pane {
    id: card

    required property orderLine line

    objectName: "feriaLine:" + line.heading
    padding: Theme.spacingM

    background: Rectangle {
        radius: Theme.spacingS
        color: "white"
        border.color: Theme.grey200
    }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingM

        IconLabel {
            iconName: "restaurant_menu"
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

        TextLabel {
            objectName: "lineAmount"
            text: card.line.amount
            font.weight: Font.Medium
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrder

// One row of a diner card. A main line: its priority star, name, notes and quantity; a tap
// edits it. An extra: indented under its main line with an arrow, in grey italics, with its
// price. Both change their quantity with minus and plus, except while the diner is being sent.
ItemDelegate {
    id: row

    required property reviewRow line
    property bool locked: false

    signal quantityChangeRequested(int delta)
    signal editRequested

    objectName: "line:" + line.name
    padding: Theme.spacingXs
    leftPadding: line.extra ? Theme.spacingXl : Theme.spacingS
    onClicked: {
        if (!row.line.extra)
            row.editRequested();
    }

    contentItem: RowLayout {
        spacing: Theme.spacingS

        IconLabel {
            objectName: row.line.extra ? "extraArrow" : "priorityStar"
            iconName: row.line.extra ? "subdirectory_arrow_right" : "star"
            size: Theme.iconRow
            color: row.line.extra ? Theme.grey500 : Theme.warning
            // A blank of the same width keeps the names in line.
            opacity: row.line.extra || row.line.priority ? 1 : 0
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs

            TextLabel {
                objectName: "lineName"
                Layout.fillWidth: true
                text: row.line.name
                color: row.line.extra ? Theme.grey600 : Theme.grey800
                font.italic: row.line.extra
                font.weight: row.line.extra ? Font.Normal : Font.Medium
                wrapMode: Text.Wrap
            }

            TextLabel {
                objectName: "lineNotes"
                Layout.fillWidth: true
                visible: text !== ""
                text: row.line.notes
                color: Theme.grey600
                font.pixelSize: Theme.fontCaption
                wrapMode: Text.Wrap
            }

            TextLabel {
                objectName: "linePrice"
                visible: row.line.extra
                text: row.line.price
                color: Theme.grey600
                font.pixelSize: Theme.fontCaption
            }
        }

        IconButton {
            objectName: "minusButton"
            enabled: !row.locked
            iconName: "remove_circle_outline"
            onClicked: row.quantityChangeRequested(-1)
        }

        TextLabel {
            objectName: "lineQuantity"
            Layout.minimumWidth: Theme.spacingXl
            horizontalAlignment: Text.AlignHCenter
            text: row.line.quantity
            font.weight: Font.Medium
        }

        IconButton {
            objectName: "plusButton"
            enabled: !row.locked
            iconName: "add_circle_outline"
            onClicked: row.quantityChangeRequested(1)
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Restaurante
import Restaurante.Comandas

// One line of a ticket: its quantity, its article and its note, greyed and struck through once
// done. Under a station it ends in the toggle that marks it done; a done line's check does
// nothing.
RowLayout {
    id: row

    required property comandaLine item
    required property bool showToggle
    readonly property bool done: item.done

    signal tapped

    objectName: "itemRow:" + item.itemId
    spacing: 10

    Rectangle {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 6
        implicitWidth: quantity.implicitWidth + 2 * Theme.spacingS
        implicitHeight: quantity.implicitHeight + 2 * Theme.spacingXs
        radius: 6
        color: row.done ? "#EEEEEE" : "#E3F2FD"
        border.width: row.done ? 0 : 1
        border.color: "#BBDEFB"

        TextLabel {
            id: quantity

            anchors.centerIn: parent
            text: row.item.canven
            color: row.done ? "#9E9E9E" : "#1565C0"
            font.pixelSize: Theme.fontBodyLarge
            font.bold: true
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        spacing: Theme.spacingXxs

        TextLabel {
            objectName: "itemName"
            Layout.fillWidth: true
            text: row.item.desart
            wrapMode: Text.Wrap
            color: row.done ? Theme.grey500 : Qt.rgba(0, 0, 0, 0.87)
            font.pixelSize: Theme.fontBodyLarge
            font.bold: !row.done
            font.strikeout: row.done
        }

        RowLayout {
            objectName: "itemNote"
            visible: row.item.desser !== ""
            Layout.fillWidth: true
            spacing: Theme.spacingIconText

            Rectangle {
                Layout.fillHeight: true
                implicitWidth: 2
                color: row.done ? Theme.grey500 : "#FFAB40"
            }

            TextLabel {
                Layout.fillWidth: true
                text: row.item.desser
                wrapMode: Text.Wrap
                maximumLineCount: 4
                elide: Text.ElideRight
                color: row.done ? Theme.grey500 : "#455A64"
                font.pixelSize: row.done ? 13 : 14
                font.weight: Font.Medium
                font.italic: !row.done
            }
        }
    }

    // A finger-sized target around the drawn circle.
    Item {
        objectName: "itemToggle"
        visible: row.showToggle
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: Theme.touchTarget
        implicitHeight: Theme.touchTarget

        IconLabel {
            objectName: "itemToggleIcon"
            anchors.centerIn: parent
            iconName: row.done ? "check_circle" : "radio_button_unchecked"
            size: 26
            color: row.done ? "#4CAF50" : Theme.grey300
        }

        MouseArea {
            anchors.fill: parent
            enabled: !row.done && row.enabled
            onClicked: row.tapped()
        }
    }
}

import QtQuick
import Restaurante

// A list with nothing to show: a line saying why, under an optional icon.
Item {
    id: empty

    property string iconName
    property string text

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        spacing: Theme.spacingL

        IconLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: empty.iconName !== ""
            iconName: empty.iconName
            size: Theme.iconXl
            color: Theme.grey400
        }

        TextLabel {
            objectName: "emptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.text
            color: Theme.grey600
            font.pixelSize: Theme.fontSubtitle
            wrapMode: Text.Wrap
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Restaurante

// A detail line of a table card: a small grey icon and one line of text.
RowLayout {
    property alias icon: iconLabel.iconName
    property alias text: textLabel.text

    spacing: Theme.spacingIconText

    IconLabel {
        id: iconLabel

        size: Theme.iconXxs
        color: Theme.grey700
    }

    TextLabel {
        id: textLabel

        Layout.fillWidth: true
        font.pixelSize: Theme.fontCaption
        color: Theme.grey800
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}

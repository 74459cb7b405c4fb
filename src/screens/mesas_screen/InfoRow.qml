import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A detail line of a table card: a small grey icon and one line of text.
RowLayout {
    property alias icon: iconLabel.text
    property alias text: textLabel.text

    spacing: 6

    Label {
        id: iconLabel

        font.family: Theme.iconFontFamily
        font.pixelSize: 12
        color: Theme.grey700
    }

    Label {
        id: textLabel

        Layout.fillWidth: true
        font.pixelSize: 12
        color: Theme.grey800
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}

import QtQuick
import QtQuick.Layouts
import Restaurante

// One fair table of a dialog's list: an icon, a bold first line, a second line under it and
// the row's buttons at the right; a thin line above every row but the first.
Item {
    id: row

    property string iconName
    property color iconColor: Theme.grey700
    property string title
    property string subtitle
    property bool first
    default property alias actions: buttons.data

    implicitHeight: Math.max(Theme.touchTarget, text.implicitHeight) + 2 * Theme.spacingS

    Rectangle {
        visible: !row.first
        width: parent.width
        height: 1
        color: Theme.grey300
    }

    RowLayout {
        anchors.fill: parent
        spacing: Theme.spacingM

        IconLabel {
            iconName: row.iconName
            size: Theme.iconL
            color: row.iconColor
        }

        ColumnLayout {
            id: text

            Layout.fillWidth: true
            spacing: Theme.spacingXxs

            TextLabel {
                Layout.fillWidth: true
                text: row.title
                font.bold: true
                elide: Text.ElideRight
            }

            TextLabel {
                Layout.fillWidth: true
                text: row.subtitle
                font.pixelSize: Theme.fontCaption
                color: Theme.grey600
                elide: Text.ElideRight
            }
        }

        RowLayout {
            id: buttons

            spacing: 0
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// A screen's page: the theme's background and a navy title bar with the screen's title and,
// at its right, the page's `actions`.
Page {
    id: page

    default property alias content: body.data
    property alias actions: actionRow.data
    property string titleText

    background: Rectangle {
        color: Theme.background
    }

    Item {
        id: body

        anchors.fill: parent
    }

    header: ToolBar {
        Material.background: Theme.primary
        Material.foreground: "white"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16

            Label {
                objectName: "pageTitle"
                Layout.fillWidth: true
                text: page.titleText
                font.pixelSize: 20
                font.weight: Font.Medium
                elide: Text.ElideRight
            }

            Row {
                id: actionRow
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// A screen's page: the theme's background and a navy title bar with, optionally, a back
// button, the screen's title and, at its right, the page's `actions`.
Page {
    id: page

    default property alias content: body.data
    property alias actions: actionRow.data
    property string titleText
    property bool showBack: false

    signal backClicked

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
            anchors.leftMargin: page.showBack ? 4 : 16

            IconButton {
                objectName: "backButton"
                visible: page.showBack
                iconName: "arrow_back"
                onClicked: page.backClicked()
            }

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

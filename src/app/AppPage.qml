import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// A screen's page: the theme's background under a header made of a navy title bar (optionally a
// back button, the title over a `subtitle`, and the page's `actions` at its right) and an
// `extension` under the bar, such as a filter bar. A page whose content scrolls under the
// header (`contentUnderHeader`) pushes the header up by `headerShift` and shows the header's
// shadow while something is under it (`headerShadow`).
Page {
    id: page

    default property alias content: body.data
    property alias actions: actionRow.data
    property alias subtitle: subtitleSlot.data
    property alias extension: extensionSlot.data
    property string titleText
    property bool showBack: false
    // False while the screen holds its back action (a send runs).
    property bool backEnabled: true
    property bool contentUnderHeader: false
    // How far the header is pushed up, from 0 to its height.
    property real headerShift: 0
    property bool headerShadow: false
    readonly property real headerHeight: headerArea.height

    signal backClicked

    background: Rectangle {
        color: Theme.background
    }

    Item {
        id: body

        y: page.contentUnderHeader ? 0 : headerArea.y + headerArea.height
        width: parent.width
        height: parent.height - y
    }

    Column {
        id: headerArea

        width: parent.width
        y: -page.headerShift
        z: 2

        ToolBar {
            id: titleBar

            readonly property bool hasSubtitle: subtitleSlot.children.length > 0

            width: parent.width
            height: hasSubtitle ? Theme.barHeightTwoLines : Theme.barHeight
            Material.background: Theme.primary
            Material.foreground: "white"
            // Content running under the header has the header's own shadow below the extension.
            Material.elevation: page.contentUnderHeader ? 1 : 4

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: page.showBack ? Theme.spacingXs : Theme.spacingL

                IconButton {
                    objectName: "backButton"
                    visible: page.showBack
                    enabled: page.backEnabled
                    iconName: "arrow_back"
                    onClicked: page.backClicked()
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs

                    TextLabel {
                        objectName: "pageTitle"
                        Layout.fillWidth: true
                        text: page.titleText
                        // Smaller over a subtitle, so both lines fit the bar.
                        font.pixelSize: titleBar.hasSubtitle ? Theme.fontTitle : Theme.fontTitleLarge
                        font.weight: Font.Medium
                        elide: Text.ElideRight
                    }

                    Column {
                        id: subtitleSlot

                        visible: titleBar.hasSubtitle
                    }
                }

                Row {
                    id: actionRow
                }
            }
        }

        Column {
            id: extensionSlot

            width: parent.width
        }
    }

    Rectangle {
        anchors.top: headerArea.bottom
        width: parent.width
        height: 4
        z: 2
        visible: page.headerShadow
        gradient: Gradient {
            GradientStop {
                position: 0
                color: Qt.rgba(0, 0, 0, 0.12)
            }

            GradientStop {
                position: 1
                color: "transparent"
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// The current transient notice, at the bottom of the window.
Rectangle {
    id: bar

    required property NoticeCenter notices

    objectName: "noticeBar"
    visible: notices.showing
    height: row.implicitHeight + 2 * Theme.spacingM
    color: notices.color
    z: 1000

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingS
        spacing: Theme.spacingM

        IconLabel {
            visible: bar.notices.icon !== ""
            iconName: bar.notices.icon
            size: Theme.iconRow
            color: bar.notices.textColor
        }

        TextLabel {
            objectName: "noticeText"
            Layout.fillWidth: true
            text: bar.notices.text
            color: bar.notices.textColor
            font.pixelSize: Theme.fontBodyLarge
            font.bold: bar.notices.bold
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "noticeAction"
            visible: bar.notices.actionLabel !== ""
            text: bar.notices.actionLabel
            flat: true
            Material.foreground: bar.notices.textColor
            onClicked: bar.notices.triggerAction()
        }
    }
}

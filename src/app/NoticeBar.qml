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
    height: row.implicitHeight + 24
    color: notices.color
    z: 1000

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        Label {
            visible: bar.notices.icon !== ""
            text: bar.notices.icon
            font.family: Theme.iconFontFamily
            font.pixelSize: 22
            color: "white"
        }

        Label {
            objectName: "noticeText"
            Layout.fillWidth: true
            text: bar.notices.text
            // Texts may carry what a server or a customer wrote: never markup.
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 15
            font.bold: bar.notices.bold
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "noticeAction"
            visible: bar.notices.actionLabel !== ""
            text: bar.notices.actionLabel
            flat: true
            Material.foreground: "white"
            onClicked: bar.notices.triggerAction()
        }
    }
}

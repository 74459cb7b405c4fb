import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante

// A question with two answers: "cancelText" dismisses, "confirmText" answers true. A
// "confirmColor" fills the confirming button (white text), as for destructive choices.
Dialog {
    id: dialog

    required property DialogRequest request
    readonly property var props: request.properties
    readonly property bool coloured: props.confirmColor !== undefined

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 420)
    modal: true
    title: props.title
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    Label {
        width: dialog.availableWidth
        text: dialog.props.message
        // Texts may carry what a server or a customer wrote: never markup.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.props.cancelText
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "confirmAccept"
            text: dialog.props.confirmText
            flat: !dialog.coloured
            Material.background: dialog.coloured ? dialog.props.confirmColor : "transparent"
            Material.foreground: dialog.coloured ? "white" : Material.accent
            onClicked: dialog.request.answer(true)
        }
    }
}

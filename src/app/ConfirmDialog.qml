import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante

// A question with two answers: the cancel text dismisses, the confirm text answers true.
RequestDialog {
    id: dialog

    readonly property confirmRequest content: request.content
    readonly property bool coloured: content.confirmColor.valid

    title: content.title

    TextLabel {
        width: dialog.availableWidth
        text: dialog.content.message
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.content.cancelText
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "confirmAccept"
            text: dialog.content.confirmText
            flat: !dialog.coloured
            Material.background: dialog.coloured ? dialog.content.confirmColor : "transparent"
            Material.foreground: dialog.coloured ? "white" : Material.accent
            onClicked: dialog.request.answer(true)
        }
    }
}

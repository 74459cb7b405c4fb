import QtQuick
import QtQuick.Controls
import Restaurante

// A title, a message and "Aceptar".
RequestDialog {
    id: dialog

    readonly property messageRequest content: request.content

    title: content.title

    Label {
        width: dialog.availableWidth
        text: dialog.content.message
        // Texts may carry what a server or a customer wrote: never markup.
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "acceptButton"
            text: "Aceptar"
            flat: true
            onClicked: dialog.request.answer(true)
        }
    }
}

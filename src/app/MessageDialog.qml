import QtQuick
import QtQuick.Controls
import Restaurante

// A title, a message and "Aceptar".
RequestDialog {
    id: dialog

    readonly property messageRequest content: request.content

    title: content.title

    TextLabel {
        width: dialog.availableWidth
        text: dialog.content.message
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

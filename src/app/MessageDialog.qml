import QtQuick
import QtQuick.Controls
import Restaurante

// A title, a message and "Aceptar".
Dialog {
    id: dialog

    required property DialogRequest request

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 420)
    modal: true
    title: request.properties.title
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    Label {
        width: parent.width
        text: dialog.request.properties.message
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

import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Order

// How long ago a line was ordered, and the time it was registered.
RequestDialog {
    id: dialog

    readonly property lineTimeRequest content: request.content

    title: content.title

    Column {
        width: dialog.availableWidth
        spacing: Theme.spacingS

        TextLabel {
            text: "Tiempo desde la comanda:"
            font.bold: true
        }

        TextLabel {
            objectName: "lineTimeMessage"
            width: parent.width
            text: dialog.content.message
            wrapMode: Text.Wrap
        }

        TextLabel {
            objectName: "lineTimeRegistered"
            text: "Hora de registro: " + dialog.content.registeredAt
            color: Theme.grey600
            font.pixelSize: Theme.fontCaption
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "lineTimeClose"
            text: "Cerrar"
            flat: true
            onClicked: dialog.request.answer(true)
        }
    }
}

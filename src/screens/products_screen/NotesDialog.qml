import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Products

// The free note of a cart line; its flavour names stay as they are.
RequestDialog {
    id: dialog

    readonly property notesRequest content: request.content

    title: "Notas Adicionales para " + content.desart
    Component.onCompleted: note.forceActiveFocus()

    TextArea {
        id: note

        objectName: "noteField"
        width: dialog.availableWidth
        height: Math.max(implicitHeight, 3 * font.pixelSize * 1.5 + topPadding + bottomPadding)
        text: dialog.content.note
        placeholderText: "Ej: sin cebolla..."
        wrapMode: TextEdit.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "notesCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "notesSave"
            text: "Guardar"
            flat: true
            onClicked: dialog.request.answer(note.text)
        }
    }
}

import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Order

// The order's observation, edited; "Guardar" answers it as typed. It stays open while saving
// fails, and its request closes it once saved.
RequestDialog {
    id: dialog

    readonly property observationRequest content: request.content

    title: "Editar Observación"
    Component.onCompleted: observation.forceActiveFocus()

    ScrollView {
        width: dialog.availableWidth
        // Three lines at first, growing to five.
        height: Math.min(Math.max(observation.implicitHeight, observation.linesHigh(3)), observation.linesHigh(5))

        TextArea {
            id: observation

            function linesHigh(lines) {
                return lines * font.pixelSize * 1.5 + topPadding + bottomPadding;
            }

            objectName: "observationField"
            text: dialog.content.observation
            placeholderText: "Ej: Cliente alérgico, pedido para llevar..."
            wrapMode: TextEdit.Wrap
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "observationCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "observationSave"
            text: "Guardar"
            flat: true
            onClicked: dialog.request.answer(observation.text)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.WaitingList

// A guest for the waiting list: name, party size and an optional phone. It stays open while
// adding fails, keeping what was typed, and "Añadir" waits while the insert runs.
RequestDialog {
    id: dialog

    readonly property addGuestRequest content: request.content
    readonly property bool adding: content.screen !== null && content.screen.isAdding
    property addGuestAnswer typed
    // The field checks show once "Añadir" has been pressed.
    property bool checked: false

    title: "Añadir a la Lista"
    // Not closed by a tap outside while the insert runs: its answer would go unheard.
    closePolicy: adding ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Component.onCompleted: nombre.forceActiveFocus()

    component Problem: TextLabel {
        font.pixelSize: Theme.fontCaption
        color: Theme.failure
        visible: text !== ""
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingS

        TextField {
            id: nombre

            objectName: "guestNameField"
            Layout.fillWidth: true
            placeholderText: "Nombre del Cliente"
            onTextChanged: dialog.typed.nombre = text
        }

        Problem {
            objectName: "guestNameProblem"
            text: dialog.checked ? dialog.typed.nombreProblem() : ""
        }

        TextField {
            id: cantidad

            objectName: "guestCountField"
            Layout.fillWidth: true
            placeholderText: "Cantidad de Personas"
            inputMethodHints: Qt.ImhDigitsOnly
            onTextChanged: dialog.typed.cantidad = text
        }

        Problem {
            objectName: "guestCountProblem"
            text: dialog.checked ? dialog.typed.cantidadProblem() : ""
        }

        TextField {
            id: telefono

            objectName: "guestPhoneField"
            Layout.fillWidth: true
            placeholderText: "Teléfono (Opcional)"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            onTextChanged: dialog.typed.telefono = text
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "guestCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "guestAdd"
            text: "Añadir"
            flat: true
            enabled: !dialog.adding
            onClicked: {
                dialog.checked = true;
                if (dialog.typed.nombreProblem() === "" && dialog.typed.cantidadProblem() === "")
                    dialog.request.answer(dialog.typed);
            }
        }
    }
}

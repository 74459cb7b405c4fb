import QtQuick
import QtQuick.Controls
import Restaurante

// Asks for the configuration password; only the buttons close it.
RequestDialog {
    id: dialog

    maximumWidth: 380
    closePolicy: Popup.NoAutoClose
    title: "Acceso a Configuración"
    Component.onCompleted: passwordField.forceActiveFocus()

    TextField {
        id: passwordField

        objectName: "configPasswordField"
        width: parent.width
        placeholderText: "Contraseña"
        echoMode: TextInput.Password
        onAccepted: dialog.request.answer(passwordField.text)
    }

    footer: DialogButtonBox {
        Button {
            objectName: "configCancelButton"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "configConfirmButton"
            text: "Confirmar"
            flat: true
            onClicked: dialog.request.answer(passwordField.text)
        }
    }
}

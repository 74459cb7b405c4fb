import QtQuick
import QtQuick.Controls
import Restaurante

// Asks for the configuration password; only the buttons close it.
Dialog {
    id: dialog

    required property DialogRequest request

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 380)
    modal: true
    closePolicy: Popup.NoAutoClose
    title: "Acceso a Configuración"
    Component.onCompleted: {
        open();
        passwordField.forceActiveFocus();
    }

    Connections {
        function onClosed() {
            dialog.close();
            dialog.destroy();
        }

        target: dialog.request
    }

    TextField {
        id: passwordField

        objectName: "configPasswordField"
        width: parent.width
        placeholderText: "Contraseña"
        echoMode: TextInput.Password
        onAccepted: dialog.request.answer(text)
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

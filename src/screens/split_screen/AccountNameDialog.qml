import QtQuick
import QtQuick.Controls
import Restaurante

// The name of a new separate account. "Crear" answers the trimmed name, and nothing while it is
// empty.
RequestDialog {
    id: dialog

    title: "Nombre para la Nueva Cuenta"
    Component.onCompleted: nombre.forceActiveFocus()

    TextField {
        id: nombre

        objectName: "accountName"
        width: dialog.availableWidth
        placeholderText: "Ej: Cuenta de Ana"
        onAccepted: create.clicked()
    }

    footer: DialogButtonBox {
        Button {
            objectName: "accountNameCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            id: create

            objectName: "accountNameCreate"
            text: "Crear"
            flat: true
            onClicked: {
                const trimmed = nombre.text.trim();
                if (trimmed !== "")
                    dialog.request.answer(trimmed);
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The customer of a delivery: name, address and phone, each required. Only its buttons close it.
RequestDialog {
    id: dialog

    // Set by the first "Guardar": from then on an empty field says so.
    property bool checked: false
    property deliveryInfoAnswer entered

    closePolicy: Popup.NoAutoClose
    title: "Información de Delivery"
    Component.onCompleted: nombre.field.forceActiveFocus()

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    component RequiredField: ColumnLayout {
        property alias label: caption.text
        property alias text: field.text
        property alias inputMethodHints: field.inputMethodHints
        property alias field: field
        property string name
        // Whether an empty field says so.
        property bool showErrors

        Layout.fillWidth: true
        spacing: 0

        TextLabel {
            id: caption

            font.pixelSize: Theme.fontCaption
            color: field.activeFocus ? Theme.accent : Theme.grey600
        }

        TextField {
            id: field

            objectName: parent.name
            Layout.fillWidth: true
        }

        TextLabel {
            objectName: parent.name + "Error"
            visible: parent.showErrors && field.text === ""
            text: "Requerido"
            color: Theme.failure
            font.pixelSize: Theme.fontCaption
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingL

        RequiredField {
            id: nombre

            name: "deliveryName"
            showErrors: dialog.checked
            label: "Nombre del Cliente"
        }

        RequiredField {
            id: direccion

            name: "deliveryAddress"
            showErrors: dialog.checked
            label: "Dirección"
        }

        RequiredField {
            id: telefono

            name: "deliveryPhone"
            showErrors: dialog.checked
            label: "Teléfono"
            inputMethodHints: Qt.ImhDialableCharactersOnly
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "deliveryCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "deliverySave"
            text: "Guardar"
            flat: true
            onClicked: {
                dialog.checked = true;
                if (nombre.text === "" || direccion.text === "" || telefono.text === "")
                    return;
                dialog.entered.nombre = nombre.text;
                dialog.entered.direccion = direccion.text;
                dialog.entered.telefono = telefono.text;
                dialog.request.answer(dialog.entered);
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrder

// Changing a line: quantity, note and priority. "Añadir Extra" leaves it open, and its note
// field then names the extra too. While the line's diner is being sent nothing can be changed.
RequestDialog {
    id: dialog

    readonly property editLineRequest content: request.content
    readonly property bool locked: content.state.locked
    property editLineAnswer entered

    function answerWith(addExtra) {
        entered.cantidad = cantidad.text;
        entered.notas = notas.text;
        entered.prioridad = prioridad.checked;
        entered.addExtra = addExtra;
        request.answer(entered);
    }

    title: content.title

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }
    Component.onCompleted: notas.text = content.state.notes

    component Caption: TextLabel {
        font.pixelSize: Theme.fontCaption
        color: Theme.grey600
    }

    Connections {
        function onNotesChanged() {
            notas.text = dialog.content.state.notes;
        }

        target: dialog.content.state
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingL

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Caption {
                text: "Cantidad"
            }

            TextField {
                id: cantidad

                objectName: "quantityField"
                Layout.fillWidth: true
                enabled: !dialog.locked
                text: dialog.content.cantidad
                inputMethodHints: Qt.ImhDigitsOnly
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Caption {
                text: "Nota (opcional)"
            }

            TextField {
                id: notas

                objectName: "notesField"
                Layout.fillWidth: true
                enabled: !dialog.locked
                placeholderText: "Ej: sin cebolla"
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            IconLabel {
                objectName: "priorityStar"
                iconName: prioridad.checked ? "star" : "star_border"
                color: prioridad.checked ? Theme.warning : Theme.grey500
            }

            TextLabel {
                Layout.fillWidth: true
                text: "Prioridad"
            }

            Switch {
                id: prioridad

                objectName: "prioritySwitch"
                enabled: !dialog.locked
                checked: dialog.content.prioridad
            }
        }

        TextLabel {
            objectName: "lockedNote"
            Layout.fillWidth: true
            visible: dialog.locked
            text: "Se está enviando la comanda de esta cuenta."
            color: Theme.grey600
            wrapMode: Text.Wrap
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "editCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "addExtraButton"
            text: "Añadir Extra"
            flat: true
            enabled: !dialog.locked && !dialog.content.state.loadingExtras
            leftPadding: dialog.content.state.loadingExtras ? Theme.spacingXl + Theme.spacingS : Theme.spacingS

            BusyIndicator {
                objectName: "extrasLoading"
                visible: dialog.content.state.loadingExtras
                running: visible
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.spacingXs
                width: Theme.iconSm
                height: Theme.iconSm
            }

            onClicked: dialog.answerWith(true)
        }

        Button {
            objectName: "editSave"
            text: "Guardar"
            flat: true
            enabled: !dialog.locked
            onClicked: dialog.answerWith(false)
        }
    }
}

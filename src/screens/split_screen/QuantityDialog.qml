import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Split

// A number of units, digits only. The confirming button answers it once it is a good one;
// until then the problem shows under the field.
RequestDialog {
    id: dialog

    readonly property quantityRequest content: request.content
    property string problem

    function confirm() {
        problem = content.problemWith(field.text);
        if (problem === "")
            request.answer(Number(field.text));
    }

    title: content.title
    Component.onCompleted: {
        field.forceActiveFocus();
        field.selectAll();
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 0

        TextLabel {
            text: dialog.content.label
            font.pixelSize: Theme.fontCaption
            color: field.activeFocus ? Theme.accent : Theme.grey600
        }

        TextField {
            id: field

            objectName: "quantityField"
            Layout.fillWidth: true
            text: dialog.content.initial
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]*/
            }
            onTextEdited: dialog.problem = ""
            onAccepted: dialog.confirm()
        }

        TextLabel {
            objectName: "quantityProblem"
            visible: dialog.problem !== ""
            text: dialog.problem
            color: Theme.failure
            font.pixelSize: Theme.fontCaption
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "quantityCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "quantityConfirm"
            text: dialog.content.confirmText
            flat: true
            onClicked: dialog.confirm()
        }
    }
}

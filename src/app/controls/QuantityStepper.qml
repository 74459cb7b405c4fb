import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A quantity: a centred number field between a minus and a plus button. The buttons read an
// empty field as 1; minus stops at 1. `value` is what the field holds, 0 when it is empty.
ColumnLayout {
    id: stepper

    property alias text: field.text
    readonly property int value: field.text === "" ? 0 : parseInt(field.text, 10)
    readonly property int highest: 999

    spacing: Theme.spacingXs

    TextLabel {
        text: "Cantidad"
        font.pixelSize: Theme.fontCaption
        color: field.activeFocus ? Theme.accent : Theme.grey600
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingS

        IconButton {
            objectName: "quantityMinus"
            iconName: "remove_circle_outline"
            onClicked: {
                const current = field.text === "" ? 1 : stepper.value;
                if (current > 1)
                    field.text = current - 1;
            }
        }

        TextField {
            id: field

            objectName: "quantityField"
            Layout.fillWidth: true
            text: "1"
            horizontalAlignment: TextInput.AlignHCenter
            font.pixelSize: Theme.fontTitle
            inputMethodHints: Qt.ImhDigitsOnly
            validator: IntValidator {
                bottom: 0
                top: stepper.highest
            }
        }

        IconButton {
            objectName: "quantityPlus"
            iconName: "add_circle_outline"
            onClicked: {
                const current = field.text === "" ? 1 : stepper.value;
                field.text = Math.min(stepper.highest, current + 1);
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Comandas

// The two delay thresholds in minutes. A field left without a whole number keeps its value.
RequestDialog {
    id: dialog

    readonly property alertSettingsRequest content: request.content
    property alertSettingsAnswer edited

    title: "Configuración de Alertas"

    ColumnLayout {
        width: parent.width
        spacing: 0

        TextLabel {
            text: "Alerta Leve (minutos):"
        }

        TextField {
            id: first

            objectName: "firstAlertField"
            Layout.fillWidth: true
            text: dialog.content.first
            inputMethodHints: Qt.ImhDigitsOnly
        }

        TextLabel {
            Layout.topMargin: Theme.spacingL
            text: "Alerta Urgente (minutos):"
        }

        TextField {
            id: second

            objectName: "secondAlertField"
            Layout.fillWidth: true
            text: dialog.content.second
            inputMethodHints: Qt.ImhDigitsOnly
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "alertSettingsCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "alertSettingsSave"
            text: "Guardar"
            flat: true
            onClicked: {
                dialog.edited.first = first.text;
                dialog.edited.second = second.text;
                dialog.request.answer(dialog.edited);
            }
        }
    }
}

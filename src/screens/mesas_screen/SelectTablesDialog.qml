pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// Check several tables: a message, then one check box per table code. "Enlazar Mesas" answers
// the checked codes in the order they were checked.
RequestDialog {
    id: dialog

    readonly property selectTablesRequest content: request.content
    property var checkedCodes: []

    function toggle(code, on) {
        const codes = checkedCodes.filter(c => c !== code);
        if (on)
            codes.push(code);
        checkedCodes = codes;
    }

    height: Math.min(parent.height - 48, implicitHeight)
    title: content.title

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingL

        TextLabel {
            Layout.fillWidth: true
            text: dialog.content.message
            wrapMode: Text.Wrap
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            clip: true
            model: dialog.content.codes

            delegate: CheckDelegate {
                id: check

                required property string modelData

                objectName: "check:" + modelData
                width: ListView.view.width
                text: modelData
                onToggled: dialog.toggle(check.modelData, check.checked)
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "linkCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "linkConfirm"
            text: "Enlazar Mesas"
            flat: true
            enabled: dialog.checkedCodes.length > 0
            onClicked: dialog.request.answer(dialog.checkedCodes)
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// Check several tables: a message, then one check box per table with its location. "Enlazar
// Mesas" answers the checked codes in the order they were checked.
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
            model: dialog.content.tables

            delegate: CheckDelegate {
                id: check

                required property tableOption modelData

                objectName: "check:" + modelData.code
                width: ListView.view.width
                // The style places the box at the end only for a delegate with text.
                text: modelData.code
                onToggled: dialog.toggle(check.modelData.code, check.checked)

                contentItem: RowLayout {
                    spacing: Theme.spacingL

                    TextLabel {
                        text: check.modelData.code
                        font.weight: Font.Medium
                    }

                    TextLabel {
                        objectName: "checkUbicacion"
                        Layout.fillWidth: true
                        Layout.rightMargin: check.indicator.width + check.spacing
                        text: check.modelData.ubicacion
                        color: Theme.grey700
                        elide: Text.ElideRight
                    }
                }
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

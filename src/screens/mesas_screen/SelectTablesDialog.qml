import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// Check several tables: a message, then one check box per table code. "Enlazar Mesas" answers
// the checked codes in the order they were checked.
Dialog {
    id: dialog

    required property DialogRequest request
    readonly property var props: request.properties
    property var checkedCodes: []

    function toggle(code, on) {
        const codes = checkedCodes.filter(c => c !== code);
        if (on)
            codes.push(code);
        checkedCodes = codes;
    }

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 420)
    height: Math.min(parent.height - 48, implicitHeight)
    modal: true
    title: props.title
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: dialog.props.message
            wrapMode: Text.Wrap
        }

        ListView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            clip: true
            model: dialog.props.items

            delegate: CheckDelegate {
                required property string modelData

                objectName: "check:" + modelData
                width: ListView.view.width
                text: modelData
                onToggled: dialog.toggle(modelData, checked)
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

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// Pick one table: a message, then one row per table code; a tap answers the code.
Dialog {
    id: dialog

    required property DialogRequest request
    readonly property var props: request.properties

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

            delegate: ItemDelegate {
                id: item

                required property string modelData

                objectName: "pick:" + modelData
                width: ListView.view.width
                onClicked: dialog.request.answer(modelData)

                contentItem: RowLayout {
                    spacing: 16

                    Label {
                        visible: dialog.props.icon !== ""
                        text: dialog.props.icon
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 22
                        color: Theme.grey700
                    }

                    Label {
                        Layout.fillWidth: true
                        text: item.modelData
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "pickCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A title and a list of options, each with an icon; answers the chosen option's "value".
Dialog {
    id: dialog

    required property DialogRequest request

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 380)
    modal: true
    title: request.properties.title
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    Column {
        width: parent.width

        Repeater {
            model: dialog.request.properties.options

            delegate: ItemDelegate {
                id: option

                required property var modelData
                readonly property color tint: modelData.color !== undefined ? modelData.color : palette.text

                objectName: "choice:" + modelData.text
                width: parent.width
                onClicked: dialog.request.answer(modelData.value)

                contentItem: RowLayout {
                    spacing: 16

                    Label {
                        text: option.modelData.icon
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 24
                        color: option.tint
                    }

                    Label {
                        Layout.fillWidth: true
                        text: option.modelData.text
                        color: option.tint
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// Pick one table: a message, then one row per table code; a tap answers the code.
RequestDialog {
    id: dialog

    readonly property selectTableRequest content: request.content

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

            delegate: ItemDelegate {
                id: item

                required property string modelData

                objectName: "pick:" + modelData
                width: ListView.view.width
                onClicked: dialog.request.answer(item.modelData)

                contentItem: RowLayout {
                    spacing: Theme.spacingL

                    IconLabel {
                        visible: dialog.content.icon !== ""
                        iconName: dialog.content.icon
                        size: Theme.iconRow
                        color: Theme.grey700
                    }

                    TextLabel {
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

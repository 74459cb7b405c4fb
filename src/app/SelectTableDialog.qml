pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// Pick one table: a message, then one row per table with its location; a tap answers the code.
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
            model: dialog.content.tables

            delegate: ItemDelegate {
                id: item

                required property tableOption modelData

                objectName: "pick:" + modelData.code
                width: ListView.view.width
                onClicked: dialog.request.answer(item.modelData.code)

                contentItem: RowLayout {
                    spacing: Theme.spacingL

                    IconLabel {
                        visible: dialog.content.icon !== ""
                        iconName: dialog.content.icon
                        size: Theme.iconRow
                        color: Theme.grey700
                    }

                    TextLabel {
                        text: item.modelData.code
                        font.weight: Font.Medium
                    }

                    TextLabel {
                        objectName: "pickUbicacion"
                        Layout.fillWidth: true
                        text: item.modelData.ubicacion
                        color: Theme.grey700
                        elide: Text.ElideRight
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

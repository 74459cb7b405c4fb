pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrder

// "Seleccionar Extra": one row per extra with its price; a tap answers the extra's code.
RequestDialog {
    id: dialog

    readonly property extraChoiceRequest content: request.content

    height: Math.min(parent.height - 48, implicitHeight)
    title: "Seleccionar Extra"

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    ListView {
        anchors.fill: parent
        implicitHeight: contentHeight
        clip: true
        model: dialog.content.extras

        delegate: ItemDelegate {
            id: option

            required property extraOption modelData

            objectName: "extra:" + modelData.desart
            width: ListView.view.width
            onClicked: dialog.request.answer(option.modelData.codart)

            contentItem: RowLayout {
                spacing: Theme.spacingL

                TextLabel {
                    Layout.fillWidth: true
                    text: option.modelData.desart
                    elide: Text.ElideRight
                }

                TextLabel {
                    text: option.modelData.price
                    color: Theme.grey700
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "extraCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

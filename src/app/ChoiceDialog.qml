pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A title and a list of options, each with an icon; answers the chosen option's value.
RequestDialog {
    id: dialog

    readonly property choiceRequest content: request.content

    maximumWidth: 380
    title: content.title

    Column {
        width: dialog.availableWidth

        Repeater {
            model: dialog.content.options

            delegate: ItemDelegate {
                id: option

                required property choiceOption modelData
                readonly property color tint: modelData.color.valid ? modelData.color : dialog.palette.text

                objectName: "choice:" + modelData.text
                width: parent.width
                onClicked: dialog.request.answer(modelData.value)

                contentItem: RowLayout {
                    spacing: Theme.spacingL

                    IconLabel {
                        iconName: option.modelData.icon
                        size: Theme.iconM
                        color: option.tint
                    }

                    TextLabel {
                        Layout.fillWidth: true
                        text: option.modelData.text
                        color: option.tint
                    }
                }
            }
        }
    }
}

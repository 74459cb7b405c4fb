pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// The flavours of an article in a shaded box: how many may be chosen, then each group under its
// heading with one chip per flavour. A tap chooses or drops a flavour; the choice keeps the rules.
Rectangle {
    id: picker

    required property FlavourChoice choice

    implicitHeight: content.implicitHeight + 2 * Theme.spacingM
    radius: Theme.spacingS
    color: Theme.grey100
    border.color: Theme.grey300

    ColumnLayout {
        id: content

        x: Theme.spacingM
        y: Theme.spacingM
        width: parent.width - 2 * Theme.spacingM
        spacing: Theme.spacingS

        TextLabel {
            objectName: "flavourPrompt"
            Layout.fillWidth: true
            text: picker.choice.prompt
            font.weight: Font.Medium
            wrapMode: Text.Wrap
        }

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: running
            running: picker.choice.loadState === LoadState.Loading
        }

        TextLabel {
            objectName: "flavoursEmpty"
            Layout.fillWidth: true
            visible: picker.choice.loadState === LoadState.Empty || picker.choice.loadState === LoadState.Failed
            text: picker.choice.emptyText
            color: Theme.grey600
            wrapMode: Text.Wrap
        }

        Repeater {
            model: picker.choice.groups

            delegate: ColumnLayout {
                id: group

                required property flavourGroup modelData

                Layout.fillWidth: true
                spacing: Theme.spacingS

                TextLabel {
                    objectName: "flavourHeading"
                    visible: group.modelData.heading !== ""
                    text: group.modelData.heading
                    font.bold: true
                }

                Rectangle {
                    Layout.fillWidth: true
                    visible: group.modelData.heading !== ""
                    implicitHeight: 1
                    color: Theme.grey300
                }

                Flow {
                    Layout.fillWidth: true
                    spacing: Theme.spacingS

                    Repeater {
                        model: group.modelData.chips

                        delegate: Rectangle {
                            id: chip

                            required property flavourChip modelData

                            objectName: "flavour:" + modelData.desart
                            width: chipRow.implicitWidth + 2 * Theme.spacingM
                            height: Theme.touchTarget - Theme.spacingS
                            radius: height / 2
                            color: modelData.selected ? Theme.primary : "white"
                            border.color: modelData.selected ? Theme.primary : Theme.grey400

                            Row {
                                id: chipRow

                                anchors.centerIn: parent
                                spacing: Theme.spacingXs

                                IconLabel {
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: chip.modelData.selected
                                    iconName: "check"
                                    size: Theme.iconS
                                    color: "white"
                                }

                                TextLabel {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: chip.modelData.desart
                                    color: chip.modelData.selected ? "white" : Theme.grey800
                                }
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: picker.choice.toggle(chip.modelData.codart)
                            }
                        }
                    }
                }
            }
        }
    }
}

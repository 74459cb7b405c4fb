pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrder

// One diner's lines: the name and "N ítems • Total" as a header that folds the card, each main
// line with its extras under it, and "Enviar Comanda", which turns into a spinner while the
// diner's lines are being sent.
Pane {
    id: card

    required property dinerCard diner

    signal sendRequested
    signal expandToggled
    signal quantityChangeRequested(int lineId, int delta)
    signal editRequested(int lineId)

    objectName: "dinerCard:" + diner.name
    padding: 0
    Material.elevation: 2
    Material.background: "white"

    ColumnLayout {
        width: parent.width
        spacing: 0

        ItemDelegate {
            objectName: "dinerHeader"
            Layout.fillWidth: true
            onClicked: card.expandToggled()

            contentItem: RowLayout {
                spacing: Theme.spacingS

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingXxs

                    TextLabel {
                        objectName: "dinerName"
                        Layout.fillWidth: true
                        text: card.diner.name
                        font.pixelSize: Theme.fontSubtitle
                        font.bold: true
                        elide: Text.ElideRight
                    }

                    TextLabel {
                        objectName: "dinerSummary"
                        Layout.fillWidth: true
                        text: card.diner.summary
                        color: Theme.grey600
                        elide: Text.ElideRight
                    }
                }

                IconLabel {
                    iconName: card.diner.expanded ? "expand_less" : "expand_more"
                    color: Theme.grey600
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingS
            Layout.rightMargin: Theme.spacingS
            Layout.bottomMargin: Theme.spacingS
            visible: card.diner.expanded
            spacing: 0

            Repeater {
                model: card.diner.rows

                delegate: ReviewLineRow {
                    required property reviewRow modelData

                    Layout.fillWidth: true
                    line: modelData
                    locked: card.diner.sending
                    onQuantityChangeRequested: delta => card.quantityChangeRequested(line.lineId, delta)
                    onEditRequested: card.editRequested(line.lineId)
                }
            }

            Button {
                objectName: "sendButton"
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Theme.spacingS
                enabled: !card.diner.sending
                Material.background: Theme.accent
                Material.foreground: "white"
                onClicked: card.sendRequested()

                contentItem: RowLayout {
                    spacing: Theme.spacingS

                    Item {
                        implicitWidth: Theme.iconSm
                        implicitHeight: Theme.iconSm

                        IconLabel {
                            anchors.centerIn: parent
                            visible: !card.diner.sending
                            iconName: "send"
                            size: Theme.iconSm
                            color: "white"
                        }

                        BusyIndicator {
                            objectName: "sendingSpinner"
                            anchors.fill: parent
                            visible: card.diner.sending
                            running: visible
                            padding: 0
                            Material.accent: "white"
                        }
                    }

                    TextLabel {
                        text: "Enviar Comanda"
                        color: "white"
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}

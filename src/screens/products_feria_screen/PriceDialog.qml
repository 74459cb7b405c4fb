import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.ProductsFeria

// One fair article to add: which of its prices applies, its flavours when it is sold with them,
// the quantity and notes. "Añadir" hands them to the logic, which keeps the dialog open while
// they cannot be taken; a tap outside adds nothing.
RequestDialog {
    id: dialog

    // A price to choose: its name over its amount.
    component PriceChoice: RadioButton {
        id: choice

        property string amount

        Layout.fillWidth: true

        // After the indicator, which the style draws at the start of the button.
        contentItem: ColumnLayout {
            spacing: Theme.spacingXxs

            TextLabel {
                Layout.leftMargin: choice.indicator.width + choice.spacing
                text: choice.text
                font.weight: Font.Medium
            }

            TextLabel {
                Layout.leftMargin: choice.indicator.width + choice.spacing
                objectName: choice.objectName + "Amount"
                text: choice.amount
                color: Theme.grey700
            }
        }
    }

    readonly property priceRequest content: request.content
    property priceAnswer entered

    maximumWidth: 400
    height: Math.min(implicitHeight, parent.height - 48, 750)
    padding: Theme.spacingL
    topPadding: 0

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    header: ColumnLayout {
        spacing: Theme.spacingXs

        TextLabel {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingL
            horizontalAlignment: Text.AlignHCenter
            text: "Añadir al Carrito"
            font.pixelSize: Theme.fontTitleLarge
            font.bold: true
        }

        TextLabel {
            objectName: "priceDialogArticle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            horizontalAlignment: Text.AlignHCenter
            text: dialog.content.desart
            font.pixelSize: Theme.fontSubtitle
            color: Theme.grey700
            wrapMode: Text.Wrap
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingS
            implicitHeight: 1
            color: Theme.grey300
        }
    }

    Flickable {
        anchors.fill: parent
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column

            width: parent.width
            spacing: Theme.spacingM

            // Radio buttons of one column exclude each other.
            PriceChoice {
                objectName: "priceBs"
                Layout.topMargin: Theme.spacingS
                checked: true
                text: "Precio Bs. (c/IVA)"
                amount: dialog.content.priceBs
            }

            PriceChoice {
                id: usd

                objectName: "priceUsd"
                visible: dialog.content.priceUsd !== ""
                text: "Precio $ (c/IVA)"
                amount: dialog.content.priceUsd
            }

            Rectangle {
                Layout.fillWidth: true
                visible: dialog.content.withFlavours
                implicitHeight: 1
                color: Theme.grey300
            }

            FlavourPicker {
                Layout.fillWidth: true
                visible: dialog.content.withFlavours
                choice: dialog.content.flavours
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.grey300
            }

            QuantityStepper {
                id: stepper

                Layout.fillWidth: true
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                TextLabel {
                    text: "Notas adicionales (opcional)"
                    font.pixelSize: Theme.fontCaption
                    color: notes.activeFocus ? Theme.accent : Theme.grey600
                }

                TextArea {
                    id: notes

                    objectName: "notesField"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 2 * font.pixelSize * 1.5 + topPadding + bottomPadding
                    wrapMode: TextEdit.Wrap
                }
            }
        }
    }

    footer: Item {
        implicitHeight: addButton.implicitHeight + 2 * Theme.spacingS

        Button {
            id: addButton

            objectName: "priceDialogAdd"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.spacingL
            implicitHeight: 50
            Material.background: Theme.success
            Material.foreground: "white"
            onClicked: {
                dialog.entered.quantityText = stepper.text;
                dialog.entered.notes = notes.text;
                dialog.entered.priceType = usd.checked ? "USD" : "Bs";
                dialog.request.answer(dialog.entered);
            }

            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: Theme.spacingS

                    IconLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "add_shopping_cart"
                        color: "white"
                    }

                    TextLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Añadir"
                        color: "white"
                        font.pixelSize: Theme.fontSubtitle
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Products

// One article to add: its picture and description, its flavours when it has a flavour group, the
// quantity and a note. "Añadir al Carrito" hands them to the logic, which keeps the dialog open
// while they cannot be taken; the close button adds nothing.
RequestDialog {
    id: dialog

    readonly property addProductRequest content: request.content
    property addProductAnswer entered

    maximumWidth: 400
    height: Math.min(implicitHeight, parent.height - 48, 750)
    padding: Theme.spacingL
    topPadding: 0

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    header: RowLayout {
        spacing: Theme.spacingXs

        TextLabel {
            objectName: "addDialogTitle"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.topMargin: Theme.spacingL
            text: dialog.content.desart
            font.pixelSize: Theme.fontTitleLarge
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        IconButton {
            objectName: "addDialogClose"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.spacingXs
            iconName: "close"
            onClicked: dialog.request.dismiss()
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
            spacing: Theme.spacingL

            ProductPicture {
                Layout.fillWidth: true
                Layout.preferredHeight: 120
                Layout.topMargin: Theme.spacingS
                pictures: dialog.content.pictures
                codart: dialog.content.codart
            }

            TextLabel {
                Layout.fillWidth: true
                visible: dialog.content.obsart !== ""
                text: dialog.content.obsart
                color: Theme.grey600
                wrapMode: Text.Wrap
            }

            FlavourPicker {
                Layout.fillWidth: true
                visible: dialog.content.withFlavours
                choice: dialog.content.flavours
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
                    placeholderText: "Ej: sin cebolla..."
                    wrapMode: TextEdit.Wrap
                }
            }
        }
    }

    footer: Item {
        implicitHeight: addButton.implicitHeight + 2 * Theme.spacingS

        Button {
            id: addButton

            objectName: "addToCartButton"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.spacingL
            text: "Añadir al Carrito"
            Material.background: Theme.success
            Material.foreground: "white"
            onClicked: {
                dialog.entered.quantity = stepper.value;
                dialog.entered.note = notes.text;
                dialog.request.answer(dialog.entered);
            }
        }
    }
}

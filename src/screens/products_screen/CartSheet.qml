pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Products

// The cart, risen from the bottom of the screen: each line with its diner, notes and quantity,
// the "Siguiente" button and the total. It closes when the cart becomes empty.
BottomSheet {
    id: sheet

    required property ProductsScreen screen

    objectName: "cartSheet"

    Connections {
        function onCartChanged() {
            if (sheet.screen.cartCount === 0)
                sheet.close();
        }

        target: sheet.screen
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingXs

            TextLabel {
                Layout.fillWidth: true
                text: "Detalle del Carrito"
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            IconButton {
                objectName: "cartSheetClose"
                iconName: "close"
                onClicked: sheet.close()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.grey300
        }

        ListView {
            objectName: "cartLines"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, sheet.parent.height * 0.4)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sheet.screen.cartLines

            delegate: Item {
                id: line

                required property cartLine modelData

                objectName: "cartLine:" + modelData.desart
                width: ListView.view.width
                height: row.implicitHeight + 2 * Theme.spacingS

                RowLayout {
                    id: row

                    anchors.verticalCenter: parent.verticalCenter
                    x: Theme.spacingL
                    width: parent.width - Theme.spacingL - Theme.spacingXs
                    spacing: Theme.spacingXs

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs

                        TextLabel {
                            Layout.fillWidth: true
                            text: line.modelData.desart
                            font.bold: true
                            elide: Text.ElideRight
                        }

                        TextLabel {
                            objectName: "lineDiner"
                            Layout.fillWidth: true
                            visible: line.modelData.dinerName !== ""
                            text: line.modelData.dinerName
                            color: Theme.success
                            font.pixelSize: Theme.fontCaption
                            elide: Text.ElideRight
                        }

                        RowLayout {
                            objectName: "lineNotes"
                            Layout.fillWidth: true
                            spacing: Theme.spacingXs

                            IconLabel {
                                iconName: "note"
                                size: Theme.iconS
                                color: line.modelData.notes === "" ? Theme.grey500 : Theme.primary
                            }

                            TextLabel {
                                Layout.fillWidth: true
                                text: line.modelData.notes === "" ? "Añadir nota" : line.modelData.notes
                                color: line.modelData.notes === "" ? Theme.grey600 : Theme.grey800
                                font.pixelSize: Theme.fontCaption
                                wrapMode: Text.Wrap
                            }

                            TapHandler {
                                onTapped: sheet.screen.editNotes(line.modelData.lineId)
                            }
                        }
                    }

                    IconButton {
                        objectName: "lineMinus"
                        iconName: "remove_circle_outline"
                        Material.foreground: Theme.failure
                        onClicked: sheet.screen.changeQuantity(line.modelData.lineId, -1)
                    }

                    TextLabel {
                        objectName: "lineQuantity"
                        text: line.modelData.quantity
                        font.pixelSize: Theme.fontSubtitle
                        font.bold: true
                    }

                    IconButton {
                        objectName: "linePlus"
                        iconName: "add_circle_outline"
                        Material.foreground: Theme.success
                        onClicked: sheet.screen.changeQuantity(line.modelData.lineId, 1)
                    }

                    IconButton {
                        objectName: "lineDelete"
                        iconName: "delete_outline"
                        Material.foreground: Theme.grey700
                        onClicked: sheet.screen.removeLine(line.modelData.lineId)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.grey300
        }

        Button {
            objectName: "sheetNextButton"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            Layout.topMargin: Theme.spacingS
            text: "Siguiente"
            Material.background: Theme.success
            Material.foreground: "white"
            onClicked: {
                sheet.close();
                sheet.screen.next();
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingL
            Layout.rightMargin: Theme.spacingL
            Layout.bottomMargin: Theme.spacingL

            TextLabel {
                Layout.fillWidth: true
                text: "Total:"
                font.pixelSize: Theme.fontSubtitle
                font.bold: true
            }

            TextLabel {
                objectName: "sheetTotal"
                text: sheet.screen.cartTotal
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }
        }
    }
}

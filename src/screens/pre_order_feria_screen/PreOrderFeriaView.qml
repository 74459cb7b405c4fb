pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrderFeria

// The fair sale before it is sent: the totals, the customer to notify, the observation and the
// lines, with "Enviar comanda" fixed at the bottom. Nothing leaves while the order is sent.
AppPage {
    id: page

    required property PreOrderFeriaScreen screen

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    component Card: Pane {
        Layout.fillWidth: true
        Material.elevation: 2
        Material.background: "white"
        padding: Theme.spacingL
    }

    component TotalRow: RowLayout {
        property alias label: labelText.text
        property alias amount: amountText.text
        property alias amountName: amountText.objectName

        Layout.fillWidth: true

        TextLabel {
            id: labelText

            Layout.fillWidth: true
            font.pixelSize: Theme.fontSubtitle
        }

        TextLabel {
            id: amountText

            font.pixelSize: Theme.fontSubtitle
            font.bold: true
        }
    }

    Flickable {
        id: scroll

        objectName: "feriaReview"
        anchors.top: parent.top
        anchors.bottom: bottomBar.top
        width: parent.width
        contentHeight: column.implicitHeight + 2 * Theme.spacingL
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
        }

        ColumnLayout {
            id: column

            x: (scroll.width - width) / 2
            y: Theme.spacingL
            width: Math.min(scroll.width - 2 * Theme.spacingL, 2 * Theme.readableWidth)
            spacing: Theme.spacingL

            Card {
                objectName: "summaryCard"

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingS

                    TotalRow {
                        label: "Total de ítems:"
                        amount: page.screen.totalItems
                        amountName: "totalItems"
                    }

                    TotalRow {
                        visible: page.screen.totalBs !== ""
                        label: "Total (Bs.):"
                        amount: page.screen.totalBs
                        amountName: "totalBs"
                    }

                    TotalRow {
                        visible: page.screen.totalUsd !== ""
                        label: "Total ($):"
                        amount: page.screen.totalUsd
                        amountName: "totalUsd"
                    }
                }
            }

            Card {
                padding: 0

                ItemDelegate {
                    objectName: "customerCard"
                    width: parent.width
                    enabled: !page.screen.sending
                    onClicked: page.screen.editClient()

                    contentItem: RowLayout {
                        spacing: Theme.spacingL

                        IconLabel {
                            iconName: page.screen.hasCustomer ? "person" : "person_add"
                            color: page.screen.hasCustomer ? Theme.accent : Theme.primary
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingXxs

                            TextLabel {
                                objectName: "customerTitle"
                                Layout.fillWidth: true
                                text: page.screen.customerTitle
                                font.pixelSize: Theme.fontSubtitle
                                font.bold: true
                                elide: Text.ElideRight
                            }

                            TextLabel {
                                objectName: "customerSubtitle"
                                Layout.fillWidth: true
                                text: page.screen.customerSubtitle
                                color: Theme.grey600
                                elide: Text.ElideRight
                            }
                        }

                        IconLabel {
                            iconName: "edit"
                            color: Theme.grey600
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                TextLabel {
                    text: "Observaciones (Pedido)"
                    color: Theme.grey600
                    font.pixelSize: Theme.fontCaption
                }

                TextArea {
                    objectName: "observationField"
                    Layout.fillWidth: true
                    // One line at least, three at most before it scrolls.
                    Layout.maximumHeight: 3 * font.pixelSize * 1.5 + topPadding + bottomPadding
                    placeholderText: "Ej: Sin cebolla, con hielo..."
                    text: page.screen.observacion
                    wrapMode: TextEdit.Wrap
                    enabled: !page.screen.sending
                    onTextChanged: page.screen.observacion = text
                }
            }

            TextLabel {
                text: "Desglose del Pedido"
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            Card {
                objectName: "linesCard"

                ColumnLayout {
                    width: parent.width
                    spacing: Theme.spacingM

                    Repeater {
                        model: page.screen.lines

                        delegate: RowLayout {
                            id: row

                            required property feriaReviewLine modelData

                            objectName: "line:" + modelData.title
                            Layout.fillWidth: true
                            spacing: Theme.spacingM

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Theme.spacingXxs

                                TextLabel {
                                    Layout.fillWidth: true
                                    text: row.modelData.title
                                    font.bold: true
                                    wrapMode: Text.Wrap
                                }

                                TextLabel {
                                    objectName: "lineNotes"
                                    Layout.fillWidth: true
                                    visible: row.modelData.notes !== ""
                                    text: row.modelData.notes
                                    color: Theme.grey600
                                    font.pixelSize: Theme.fontCaption
                                    wrapMode: Text.Wrap
                                }
                            }

                            TextLabel {
                                objectName: "lineAmount"
                                Layout.alignment: Qt.AlignTop
                                text: row.modelData.amount
                            }
                        }
                    }
                }
            }
        }
    }

    Pane {
        id: bottomBar

        anchors.bottom: parent.bottom
        width: parent.width
        Material.elevation: 8
        Material.background: "white"

        ColumnLayout {
            x: (parent.width - width) / 2
            width: Math.min(parent.width, 2 * Theme.readableWidth)
            spacing: Theme.spacingXs

            Button {
                objectName: "sendOrderButton"
                Layout.fillWidth: true
                enabled: !page.screen.sending
                Material.background: Theme.success
                Material.foreground: "white"
                onClicked: page.screen.confirmOrder()

                contentItem: RowLayout {
                    spacing: Theme.spacingS

                    Item {
                        Layout.fillWidth: true
                    }

                    BusyIndicator {
                        objectName: "sendingSpinner"
                        implicitWidth: Theme.iconSm
                        implicitHeight: Theme.iconSm
                        padding: 0
                        visible: page.screen.sending
                        running: visible
                        Material.accent: "white"
                    }

                    TextLabel {
                        text: page.screen.sending ? "Enviando..." : "Enviar comanda"
                        color: "white"
                        font.bold: true
                    }

                    Item {
                        Layout.fillWidth: true
                    }
                }
            }

            Button {
                objectName: "backToCartButton"
                Layout.fillWidth: true
                flat: true
                text: "Volver al Carrito"
                enabled: page.screen.canGoBack && !page.screen.sending
                onClicked: page.screen.back()
            }
        }
    }
}

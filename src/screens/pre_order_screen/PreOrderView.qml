pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.PreOrder

// The review of the table's order: the general observation, then one card per diner with
// lines. Back and "Añadir más productos" both return the unsent lines to the catalogue; neither
// works while a diner is being sent.
AppPage {
    id: page

    required property PreOrderScreen screen

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    actions: [
        IconButton {
            objectName: "addMoreButton"
            visible: page.screen.validUser
            enabled: page.screen.canGoBack
            iconName: "add_shopping_cart"
            tooltip: "Añadir más productos"
            onClicked: page.screen.back()
        }
    ]

    TextLabel {
        objectName: "invalidUser"
        anchors.centerIn: parent
        visible: !page.screen.validUser
        text: "Error: Usuario no válido."
        font.pixelSize: Theme.fontSubtitle
    }

    Flickable {
        id: scroll

        objectName: "reviewList"
        anchors.fill: parent
        visible: page.screen.validUser
        contentHeight: column.implicitHeight + 2 * Theme.spacingL
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
        }

        ColumnLayout {
            id: column

            x: Theme.spacingL
            y: Theme.spacingL
            width: scroll.width - 2 * Theme.spacingL
            spacing: Theme.spacingL

            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingXs

                TextLabel {
                    text: "Observaciones Generales de la Mesa"
                    color: Theme.grey600
                    font.pixelSize: Theme.fontCaption
                }

                TextArea {
                    objectName: "observationField"
                    Layout.fillWidth: true
                    // Two lines at least.
                    Layout.minimumHeight: 2 * font.pixelSize * 1.5 + topPadding + bottomPadding
                    text: page.screen.observacion
                    wrapMode: TextEdit.Wrap
                    onTextChanged: page.screen.observacion = text

                    background: Rectangle {
                        radius: Theme.spacingXs
                        color: Theme.grey100
                        border.color: parent.activeFocus ? Theme.accent : Theme.grey300
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.grey300
            }

            TextLabel {
                objectName: "emptyOrder"
                visible: !page.screen.hasLines
                text: "No hay artículos en la orden."
                color: Theme.grey600
            }

            Repeater {
                model: page.screen.cards

                delegate: PersonOrderCard {
                    required property dinerCard card

                    Layout.fillWidth: true
                    diner: card
                    onSendRequested: page.screen.send(diner.personId)
                    onExpandToggled: page.screen.setExpanded(diner.personId, !diner.expanded)
                    onQuantityChangeRequested: (lineId, delta) => page.screen.changeQuantity(lineId, delta)
                    onEditRequested: lineId => page.screen.editLine(lineId)
                }
            }
        }
    }
}

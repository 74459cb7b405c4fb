import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Products

// One best seller: its picture over five ninths of the card, name, line, price and the button
// that adds it, with an orange "MÁS VENDIDO" ribbon across the top-left corner.
Item {
    id: card

    required property recommendationCard bestSeller
    required property ProductPictures pictures

    signal chosen

    objectName: "recommendation:" + bestSeller.codart

    // Elevation: a soft shadow under the card.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -4
        radius: Theme.radiusL
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusL
        color: "white"
        clip: true

        // Inset, so the card's rounded corners stay round.
        ProductPicture {
            id: picture

            x: Theme.spacingS
            y: Theme.spacingS
            width: parent.width - 2 * Theme.spacingS
            height: parent.height * 5 / 9 - Theme.spacingS
            pictures: card.pictures
            codart: card.bestSeller.codart
        }

        ColumnLayout {
            anchors.top: picture.bottom
            anchors.bottom: parent.bottom
            x: Theme.spacingM
            width: parent.width - 2 * Theme.spacingM
            spacing: Theme.spacingXs

            TextLabel {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingS
                horizontalAlignment: Text.AlignHCenter
                text: card.bestSeller.desart
                font.pixelSize: Theme.fontSubtitle
                font.bold: true
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }

            TextLabel {
                Layout.fillWidth: true
                visible: card.bestSeller.codlin !== ""
                horizontalAlignment: Text.AlignHCenter
                text: card.bestSeller.codlin
                color: Theme.grey600
                font.pixelSize: Theme.fontCaption
            }

            TextLabel {
                objectName: "recommendationPrice"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: card.bestSeller.price
                color: Theme.success
                font.pixelSize: Theme.fontHeadline
                font.bold: true
            }

            Item {
                Layout.fillHeight: true
            }

            Button {
                objectName: "recommendationAdd"
                Layout.fillWidth: true
                Layout.bottomMargin: Theme.spacingS
                Material.background: Theme.primary
                Material.foreground: "white"
                onClicked: card.chosen()

                contentItem: Item {
                    implicitHeight: Theme.iconSm

                    Row {
                        anchors.centerIn: parent
                        spacing: Theme.spacingS

                        IconLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            iconName: "add_shopping_cart"
                            size: Theme.iconSm
                            color: "white"
                        }

                        TextLabel {
                            anchors.verticalCenter: parent.verticalCenter
                            text: card.bestSeller.actionText
                            color: "white"
                            font.weight: Font.Medium
                        }
                    }
                }
            }
        }

        // The ribbon: a band at 45 degrees across the top-left corner.
        Rectangle {
            x: 34 - width / 2
            y: 34 - height / 2
            width: 160
            height: 24
            rotation: -45
            color: Theme.warning

            TextLabel {
                anchors.centerIn: parent
                text: "MÁS VENDIDO"
                color: Theme.grey800
                font.pixelSize: Theme.fontOverline
                font.bold: true
            }
        }
    }
}

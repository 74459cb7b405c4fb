import QtQuick
import Restaurante
import Restaurante.Products

// One article of the catalogue: its picture (three fifths of the card) with the price on a dark
// tag, its name, and the button that adds it at once ("Añadir") or asks for its flavours
// ("Elegir Opciones"). The picture and the name open the add dialog. A sold-out article (the
// fair kiosk's) is faded, with a badge on its picture and its button off.
Item {
    id: card

    required property productCard product
    required property ProductPictures pictures

    signal opened
    signal added

    objectName: "productCard:" + product.codart
    opacity: product.soldOut ? 0.5 : 1

    // Drawn with few and plain items: a grid of them is redrawn at every frame of a scroll.
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusM
        color: "white"
    }

    ProductPicture {
        id: picture

        objectName: "productPicture"
        x: Theme.spacingS
        y: Theme.spacingS
        width: parent.width - 2 * Theme.spacingS
        height: parent.height * 3 / 5 - Theme.spacingS
        pictures: card.pictures
        codart: card.product.codart

        Rectangle {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: Theme.spacingXs
            width: price.implicitWidth + 2 * Theme.spacingS
            height: price.implicitHeight + Theme.spacingXs
            radius: Theme.spacingXs
            color: Qt.rgba(0, 0, 0, 0.75)

            TextLabel {
                id: price

                objectName: "productPrice"
                anchors.centerIn: parent
                text: card.product.price
                color: "white"
                font.pixelSize: Theme.fontCaption
                font.bold: true
            }
        }

        Rectangle {
            objectName: "soldOutBadge"
            anchors.centerIn: parent
            visible: card.product.soldOut
            width: soldOut.implicitWidth + 2 * Theme.spacingM
            height: soldOut.implicitHeight + Theme.spacingS
            radius: Theme.spacingXs
            color: Theme.failure

            TextLabel {
                id: soldOut

                anchors.centerIn: parent
                text: "AGOTADO"
                color: "white"
                font.bold: true
            }
        }
    }

    TextLabel {
        id: name

        objectName: "productName"
        anchors.top: picture.bottom
        anchors.bottom: addButton.top
        x: Theme.spacingS
        width: parent.width - 2 * Theme.spacingS
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: card.product.desart
        font.bold: true
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    MouseArea {
        objectName: "productOpen"
        anchors.top: parent.top
        anchors.bottom: name.bottom
        width: parent.width
        onClicked: card.opened()
    }

    Rectangle {
        id: addButton

        objectName: "addButton"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingS
        x: Theme.spacingS
        width: parent.width - 2 * Theme.spacingS
        height: 36
        radius: Theme.spacingXs
        color: card.product.soldOut ? Theme.grey500 : press.pressed ? Qt.darker(Theme.primary, 1.3) : Theme.primary

        TextLabel {
            objectName: "productAction"
            anchors.centerIn: parent
            width: parent.width - 2 * Theme.spacingXs
            horizontalAlignment: Text.AlignHCenter
            text: card.product.actionText
            color: "white"
            font.pixelSize: Theme.fontCaption
            font.weight: Font.Medium
            elide: Text.ElideRight
        }

        MouseArea {
            id: press

            anchors.fill: parent
            enabled: !card.product.soldOut
            onClicked: card.added()
        }
    }
}

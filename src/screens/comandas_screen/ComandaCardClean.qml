pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Comandas

// One ticket: its table and how long ago it was sent, in the colour of its age, its lines, and
// in the view of every station the button that advances the whole ticket. A card in the grid
// fills its cell and scrolls its lines; in the column it grows to show them all.
Item {
    id: cardItem

    required property comandaCard card
    required property ComandasScreen screen
    // Fills a cell of fixed height instead of taking the height of its lines.
    property bool fillsCell: false

    objectName: "comandaCard:" + card.nrofave
    implicitHeight: content.implicitHeight

    // Elevation: a soft shadow under the card.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.12)
    }

    // The accent strip is the card's own colour showing at its left edge.
    Rectangle {
        objectName: "accentStrip"
        anchors.fill: parent
        radius: 8
        color: cardItem.card.accent
    }

    Rectangle {
        x: 6
        width: parent.width - 6
        height: parent.height
        radius: 8
        color: "white"

        Rectangle {
            width: 8
            height: parent.height
            color: "white"
        }
    }

    ColumnLayout {
        id: content

        x: 6
        width: parent.width - 6
        height: cardItem.fillsCell ? parent.height : implicitHeight
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Theme.spacingM
            Layout.bottomMargin: Theme.spacingS
            spacing: Theme.spacingXs

            TextLabel {
                objectName: "ticketTable"
                Layout.fillWidth: true
                text: cardItem.card.codcli
                elide: Text.ElideRight
                color: Qt.rgba(0, 0, 0, 0.87)
                font.pixelSize: Theme.fontTitleLarge
                font.bold: true
            }

            IconLabel {
                iconName: "access_time"
                size: Theme.iconXs
                color: cardItem.card.timeColor
            }

            TextLabel {
                objectName: "ticketTime"
                text: cardItem.card.tiempo
                color: cardItem.card.timeColor
                font.bold: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 0.5
            color: Theme.grey300
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: cardItem.fillsCell
            implicitHeight: lines.implicitHeight + 2 * Theme.spacingS
            contentHeight: implicitHeight
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: lines

                x: Theme.spacingM
                y: Theme.spacingS
                width: parent.width - 2 * Theme.spacingM

                Repeater {
                    model: cardItem.card.lines

                    delegate: ComandaItemRowClean {
                        required property comandaLine modelData

                        width: lines.width
                        item: modelData
                        showToggle: cardItem.card.showToggles
                        enabled: !cardItem.card.busy
                        onTapped: cardItem.screen.markItemDone(modelData.itemId, cardItem.card.nrofave)
                    }
                }
            }
        }

        Button {
            objectName: "ticketAction"
            visible: cardItem.card.action !== ""
            enabled: !cardItem.card.busy
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingM
            Layout.bottomMargin: Theme.spacingM
            text: cardItem.card.action
            flat: true
            onClicked: cardItem.screen.changeComandaStatus(cardItem.card.nrofave, cardItem.card.nextStatus)

            background: Rectangle {
                implicitHeight: Theme.touchTarget - Theme.spacingS
                radius: 6
                color: cardItem.card.accent
                opacity: parent.enabled ? 1 : 0.5
            }

            contentItem: TextLabel {
                text: cardItem.card.action
                color: "white"
                font.bold: true
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Restaurante
import Restaurante.Products

// The best sellers as pages that the waiter swipes through: the centred card at full size, its
// neighbours showing at both sides, shrinking down to 85% with their distance from the centre.
Item {
    id: carousel

    required property var cards
    required property ProductPictures pictures

    signal chosen(string codart)

    Column {
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        spacing: Theme.spacingS

        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "¡Los Favoritos de la Casa!"
            color: "white"
            font.pixelSize: Theme.fontHeadline
            font.bold: true
            wrapMode: Text.Wrap
        }

        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Desliza para descubrir"
            color: "white"
            opacity: 0.7
        }

        ListView {
            id: pager

            readonly property real pageWidth: width * 0.75
            readonly property real sideWidth: (width - pageWidth) / 2

            objectName: "recommendationsPager"
            width: parent.width
            height: carousel.Window.height / 2
            topMargin: Theme.spacingL
            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            preferredHighlightBegin: sideWidth
            preferredHighlightEnd: sideWidth + pageWidth
            boundsBehavior: Flickable.StopAtBounds
            model: carousel.cards

            delegate: Item {
                id: slot

                required property recommendationCard modelData
                // How far this page is from the centre, in pages.
                readonly property real distance: Math.abs((x - pager.contentX - pager.sideWidth) / width)

                width: pager.pageWidth
                height: pager.height - pager.topMargin

                RecommendationCard {
                    anchors.fill: parent
                    anchors.margins: Theme.spacingS
                    scale: Math.max(0.85, 1 - 0.3 * slot.distance)
                    bestSeller: slot.modelData
                    pictures: carousel.pictures
                    onChosen: carousel.chosen(slot.modelData.codart)
                }
            }
        }
    }
}

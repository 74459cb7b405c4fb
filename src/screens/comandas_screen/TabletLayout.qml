pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Comandas

// Tickets eight to a page, four columns of two rows that never scroll, so a kitchen screen
// shows whole tickets; further tickets go to further pages, swiped or stepped through with the
// page bar. When the list shrinks under the page shown, the last page is shown at once.
Item {
    id: layout

    required property ComandasScreen screen
    required property ComandaListModel tickets
    required property int count
    property int currentPage: 0
    readonly property int pages: screen.pageCount(count)

    // Shows page `page`, sliding there or at once.
    function show(page: int, animated: bool) {
        currentPage = page;
        // The pager keeps its current page in view: it moves first, then the view jumps.
        pager.currentIndex = page;
        if (!animated)
            pager.positionViewAtIndex(page, ListView.Beginning);
    }

    objectName: "tabletLayout"

    ListView {
        id: pager

        objectName: "ticketPager"
        anchors.top: parent.top
        anchors.bottom: pageBar.visible ? pageBar.top : parent.bottom
        width: parent.width
        clip: true
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 300
        boundsBehavior: Flickable.StopAtBounds
        model: Math.max(layout.pages, 1)
        onMovementEnded: layout.currentPage = currentIndex
        // A new number of pages puts the pager back on the first: back to the page shown, or
        // the last one when that is gone.
        onCountChanged: layout.show(layout.screen.clampedPage(layout.currentPage, layout.count), false)

        delegate: Item {
            id: pageItem

            required property int index
            // Four columns 16 apart inside a margin of 16; cells 0.9 as wide as high, lower when
            // two rows would not fit.
            readonly property real cellWidth: (width - 5 * Theme.spacingL) / 4
            readonly property real cellHeight: Math.min(cellWidth / 0.9, (height - 3 * Theme.spacingL) / 2)

            width: pager.width
            height: pager.height

            Grid {
                x: Theme.spacingL
                y: Theme.spacingL
                columns: 4
                spacing: Theme.spacingL

                Repeater {
                    model: ComandaPageModel {
                        tickets: layout.tickets
                        page: pageItem.index
                    }

                    delegate: ComandaCardClean {
                        width: pageItem.cellWidth
                        height: pageItem.cellHeight
                        screen: layout.screen
                        fillsCell: true
                    }
                }
            }
        }
    }

    Rectangle {
        id: pageBar

        objectName: "pageBar"
        visible: layout.pages > 1
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacingS
        anchors.horizontalCenter: parent.horizontalCenter
        width: pageRow.implicitWidth + 2 * Theme.spacingS
        height: Theme.touchTarget
        radius: Theme.spacingS
        color: "white"

        Row {
            id: pageRow

            anchors.centerIn: parent

            IconButton {
                objectName: "previousPage"
                iconName: "arrow_back_ios_new"
                enabled: layout.currentPage > 0
                onClicked: layout.show(layout.currentPage - 1, true)
            }

            TextLabel {
                objectName: "pageText"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: Theme.spacingL
                rightPadding: Theme.spacingL
                text: "Página " + (layout.currentPage + 1) + " de " + layout.pages
                font.bold: true
            }

            IconButton {
                objectName: "nextPage"
                iconName: "arrow_forward_ios"
                enabled: layout.currentPage < layout.pages - 1
                onClicked: layout.show(layout.currentPage + 1, true)
            }
        }
    }
}

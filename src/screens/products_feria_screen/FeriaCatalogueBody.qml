pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Products
import Restaurante.ProductsFeria

// The body of a fair catalogue: one grid of product cards per category tab, swiped or chosen by
// the tabs, and, while the cart holds something, the cart bar over the bottom edge, which opens
// the cart details and starts the checkout.
Item {
    id: body

    required property FeriaCatalogueScreen screen
    readonly property bool hasCart: screen.cartCount > 0

    // One page per tab.
    ListView {
        id: pager

        objectName: "catalogueGrid"
        anchors.fill: parent
        visible: body.screen.loadState === LoadState.Ready
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: body.screen.pages
        currentIndex: body.screen.selectedTab
        onCurrentIndexChanged: body.screen.selectTab(currentIndex)

        delegate: Item {
            id: tabPage

            required property ProductGridModel modelData

            width: pager.width
            height: pager.height

            GridView {
                id: grid

                // Columns follow the width the grid has, margins included.
                readonly property int columns: body.screen.columnsFor(tabPage.width)

                objectName: "productGrid"
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                // Each cell carries the gap at its right and bottom; cards are 3 wide for 4 high.
                cellWidth: width / columns
                cellHeight: (cellWidth - Theme.spacingM) / 0.75 + Theme.spacingM
                topMargin: Theme.spacingM
                // Clear of the cart bar.
                bottomMargin: body.hasCart ? 80 : Theme.spacingL
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                // Cards that scroll out serve the ones that scroll in.
                reuseItems: true
                model: tabPage.modelData

                delegate: Item {
                    id: cell

                    required property productCard product

                    width: grid.cellWidth
                    height: grid.cellHeight

                    ProductCard {
                        width: parent.width - Theme.spacingM
                        height: parent.height - Theme.spacingM
                        product: cell.product
                        pictures: body.screen.pictures
                        onOpened: body.screen.openProduct(cell.product.codart)
                        onAdded: body.screen.pressProduct(cell.product.codart)
                    }
                }
            }

            EmptyState {
                anchors.fill: parent
                visible: grid.count === 0
                text: "No se encontraron artículos."
            }
        }
    }

    LoadStateLayer {
        anchors.fill: parent
        loadState: body.screen.loadState
        errorMessage: body.screen.failureText
        emptyText: "No hay productos disponibles."
        onRetry: body.screen.reconnect()

        placeholder: BusyIndicator {
            anchors.centerIn: parent
            running: visible
        }
    }

    FeriaCartBar {
        anchors.bottom: parent.bottom
        width: parent.width
        visible: body.hasCart
        screen: body.screen
        onDetailsRequested: cartSheet.open()
    }

    FeriaCartSheet {
        id: cartSheet

        screen: body.screen
    }
}

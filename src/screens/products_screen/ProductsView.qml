pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Products

// The catalogue of one table. Under the title bar the search and, on demand, the filters; then
// one grid of product cards per category tab, swiped or chosen by the tabs. While the cart holds
// something, a bar with its count and total opens the cart sheet, and "Siguiente" hands the cart
// to the review.
AppPage {
    id: page

    required property ProductsScreen screen
    readonly property bool hasCart: screen.cartCount > 0

    titleText: screen.title
    showBack: true
    onBackClicked: screen.close()

    actions: [
        IconButton {
            objectName: "separateAccountsButton"
            visible: page.screen.canSeparateAccounts
            enabled: !page.screen.creatingAccounts
            iconName: "people"
            tooltip: "Separar Cuentas"
            onClicked: page.screen.separateAccounts()
        },
        IconButton {
            objectName: "scanButton"
            iconName: "qr_code_scanner"
            tooltip: "Escanear Comanda"
            onClicked: page.screen.scanAndLoadOrder()
        },
        IconButton {
            objectName: "recommendationsButton"
            iconName: "star"
            tooltip: "Recomendaciones"
            Material.foreground: Theme.warning
            onClicked: page.screen.showRecommendations()
        },
        IconButton {
            objectName: "filtersButton"
            iconName: page.screen.filtersVisible ? "visibility_off" : "visibility"
            tooltip: page.screen.filtersVisible ? "Ocultar filtros" : "Mostrar filtros"
            onClicked: page.screen.toggleFilters()
        },
        IconButton {
            objectName: "menuButton"
            iconName: "more_vert"
            onClicked: {
                const corner = mapToItem(menu.parent, width, height);
                menu.x = corner.x - menu.width;
                menu.y = corner.y;
                menu.open();
            }
        }
    ]

    extension: CatalogueFilters {
        width: parent.width
        screen: page.screen
    }

    // In the window's overlay, so it takes the window's colours rather than the title bar's.
    Menu {
        id: menu

        parent: Overlay.overlay

        MenuItem {
            objectName: "menu:Reconectar"
            text: "Reconectar"
            onTriggered: page.screen.reconnect()
        }
    }

    // One page per tab.
    ListView {
        id: pager

        objectName: "catalogueGrid"
        anchors.fill: parent
        visible: page.screen.loadState === LoadState.Ready && !page.screen.creatingAccounts
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: page.screen.pages
        currentIndex: page.screen.selectedTab
        onCurrentIndexChanged: page.screen.selectTab(currentIndex)

        delegate: Item {
            id: tabPage

            required property ProductGridModel modelData

            width: pager.width
            height: pager.height

            GridView {
                id: grid

                // Columns follow the width the grid has, margins included.
                readonly property int columns: page.screen.columnsFor(tabPage.width)

                objectName: "productGrid"
                anchors.fill: parent
                anchors.leftMargin: Theme.spacingM
                // Each cell carries the gap at its right and bottom; cards are 3 wide for 4 high.
                cellWidth: width / columns
                cellHeight: (cellWidth - Theme.spacingM) / 0.75 + Theme.spacingM
                topMargin: Theme.spacingM
                // Clear of the cart bar and "Siguiente".
                bottomMargin: page.hasCart ? 150 : Theme.spacingL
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
                        pictures: page.screen.pictures
                        onOpened: page.screen.openProduct(cell.product.codart)
                        onAdded: page.screen.quickAdd(cell.product.codart)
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
        visible: !page.screen.creatingAccounts
        loadState: page.screen.loadState
        errorMessage: page.screen.failureText
        emptyText: "No hay productos disponibles."
        onRetry: page.screen.reconnect()

        placeholder: BusyIndicator {
            anchors.centerIn: parent
            running: visible
        }
    }

    Column {
        objectName: "creatingAccounts"
        anchors.centerIn: parent
        visible: page.screen.creatingAccounts
        spacing: Theme.spacingL

        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }

        TextLabel {
            text: "Creando cuentas..."
            font.pixelSize: Theme.fontSubtitle
        }
    }

    // The cart bar: rounded at the top, over "Siguiente".
    Rectangle {
        objectName: "cartBar"
        visible: page.hasCart
        anchors.bottom: nextButton.top
        width: parent.width
        height: Theme.touchTarget + Theme.spacingM
        radius: Theme.radiusM
        color: Theme.primary

        // Squares the bottom corners.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Theme.spacingL
            anchors.rightMargin: Theme.spacingL
            spacing: Theme.spacingM

            IconLabel {
                iconName: "shopping_cart"
                color: "white"
            }

            TextLabel {
                objectName: "cartCount"
                Layout.fillWidth: true
                text: page.screen.cartCount + " ítems"
                color: "white"
                font.pixelSize: Theme.fontSubtitle
                font.weight: Font.Medium
            }

            TextLabel {
                objectName: "cartTotal"
                text: page.screen.cartTotal
                color: "white"
                font.pixelSize: Theme.fontTitle
                font.bold: true
            }

            IconLabel {
                iconName: "keyboard_arrow_up"
                color: "white"
            }
        }

        MouseArea {
            anchors.fill: parent
            onClicked: cartSheet.open()
        }
    }

    Button {
        id: nextButton

        objectName: "nextButton"
        visible: page.hasCart
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.touchTarget + Theme.spacingS
        topInset: 0
        bottomInset: 0
        Material.background: Theme.success
        onClicked: page.screen.next()

        contentItem: Item {
            Row {
                anchors.centerIn: parent
                spacing: Theme.spacingS

                IconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "send"
                    color: "white"
                }

                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Siguiente"
                    color: "white"
                    font.pixelSize: Theme.fontSubtitle
                    font.weight: Font.Medium
                }
            }
        }
    }

    CartSheet {
        id: cartSheet

        screen: page.screen
    }
}

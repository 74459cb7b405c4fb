pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.Order

// The order of one table: the observation card and one card per line, which can be pulled down
// to reload, with the summary card pinned under them. While the first load runs, placeholders;
// when it failed, the error; without lines, an invitation to add products.
AppPage {
    id: page

    required property OrderScreen screen
    readonly property bool loaded: screen.loadState === LoadState.Ready || screen.loadState === LoadState.Empty
    readonly property real pulled: Math.max(0, list.originY - list.contentY)
    // How far the list is pulled down to reload.
    readonly property real reloadPull: 72

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    actions: [
        IconButton {
            objectName: "moveButton"
            visible: page.screen.hasTable
            enabled: page.screen.canMove && !page.screen.working
            iconName: "swap_horiz"
            tooltip: page.screen.moveTooltip
            // A disabled button still says why.
            hoverEnabled: true
            onClicked: page.screen.moveOrder()
        }
    ]

    TextLabel {
        objectName: "noTable"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        visible: !page.screen.hasTable
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Error: No se ha proporcionado un ID de mesa válido."
        font.pixelSize: Theme.fontSubtitle
    }

    Flickable {
        id: list

        objectName: "orderLines"
        anchors.fill: parent
        visible: page.screen.hasTable && page.loaded
        // Room at the end, so the summary card never hides the last line.
        contentHeight: lines.height + 210
        flickableDirection: Flickable.VerticalFlick
        onDragEnded: {
            if (page.pulled > page.reloadPull)
                page.screen.refresh();
        }

        Column {
            id: lines

            x: Theme.spacingM
            y: Theme.spacingM
            width: list.width - 2 * Theme.spacingM
            spacing: Theme.spacingS

            ObservationCard {
                width: parent.width
                visible: page.screen.observation !== ""
                observation: page.screen.observation
                onClicked: page.screen.editObservation()
            }

            Repeater {
                model: page.screen.lines

                delegate: OrderLineCard {
                    required property orderLine modelData
                    required property int index

                    width: lines.width
                    line: modelData
                    canAddUnits: page.screen.canAddUnits
                    addEnabled: !page.screen.working
                    onClicked: page.screen.showLineTime(index)
                    onAddClicked: page.screen.addUnits(index)
                }
            }
        }
    }

    LoadStateLayer {
        anchors.fill: parent
        visible: page.screen.hasTable
        // The empty order has its own invitation below.
        loadState: page.screen.loadState === LoadState.Empty ? LoadState.Ready : page.screen.loadState
        errorTitle: "No se pudo cargar la orden"
        errorMessage: page.screen.failureText
        onRetry: page.screen.refresh()

        placeholder: LoadingOrder {
            width: parent.width
        }
    }

    Column {
        objectName: "emptyOrder"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        visible: page.screen.hasTable && page.screen.loadState === LoadState.Empty
        spacing: Theme.spacingL

        IconLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "receipt_long"
            size: Theme.iconXl
            color: Theme.grey400
        }

        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "La orden está vacía"
            font.pixelSize: Theme.fontTitle
            font.weight: Font.Medium
        }

        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Añade productos para continuar."
            color: Theme.grey600
        }

        Button {
            objectName: "addProductsEmpty"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Añadir Productos"
            highlighted: true
            onClicked: page.screen.addProducts()
        }
    }

    OrderSummary {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.screen.loadState === LoadState.Ready
        total: page.screen.total
        administrator: page.screen.administrator
        changesEnabled: !page.screen.working
        onAddClicked: page.screen.addProducts()
        onPreBillClicked: page.screen.requestPreBill()
        onSplitClicked: page.screen.splitBill()
    }

    // Pull-to-refresh.
    BusyIndicator {
        objectName: "refreshIndicator"
        visible: page.loaded && (page.pulled > 0 || page.screen.refreshing)
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(page.pulled, page.reloadPull) / 2
        width: 40
        height: 40
        opacity: page.screen.refreshing ? 1 : Math.min(1, page.pulled / page.reloadPull)
    }
}

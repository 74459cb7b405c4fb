pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.Order
import Restaurante.OrderFeria

// The pick-up counter of one fair table: one card per line of its order, which can be pulled
// down to reload, with the total, the notify button and the delivery button pinned under them.
// While the first load runs, placeholders; when it failed, the error; without lines, a line
// saying the order is empty.
AppPage {
    id: page

    required property OrderFeriaScreen screen
    readonly property bool loaded: screen.loadState === LoadState.Ready || screen.loadState === LoadState.Empty
    readonly property real pulled: Math.max(0, list.originY - list.contentY)
    // How far the list is pulled down to reload.
    readonly property real reloadPull: 72

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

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

        objectName: "feriaLines"
        anchors.fill: parent
        visible: page.screen.hasTable && page.loaded
        // Room at the end, so the summary card never hides the last line.
        contentHeight: lines.height + 2 * Theme.spacingM + (summary.visible ? summary.height : 0)
        flickableDirection: Flickable.VerticalFlick
        onDragEnded: {
            if (page.pulled > page.reloadPull)
                page.screen.refreshOrder();
        }

        Column {
            id: lines

            x: Theme.spacingM
            y: Theme.spacingM
            width: list.width - 2 * Theme.spacingM
            spacing: Theme.spacingS

            Repeater {
                model: page.screen.lines

                delegate: OrderFeriaLineCard {
                    required property orderLine modelData

                    width: lines.width
                    line: modelData
                }
            }
        }
    }

    LoadStateLayer {
        anchors.fill: parent
        visible: page.screen.hasTable
        loadState: page.screen.loadState
        errorTitle: "No se pudo cargar la orden"
        errorMessage: page.screen.failureText
        emptyIconName: "receipt_long"
        emptyText: "La orden está vacía\nAñade productos para continuar."
        onRetry: page.screen.refreshOrder()

        placeholder: LoadingOrder {
            width: parent.width
        }
    }

    OrderFeriaSummaryCard {
        id: summary

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: page.screen.loadState === LoadState.Ready
        total: page.screen.total
        sending: page.screen.sending
        deliverEnabled: !page.screen.delivering
        onNotifyClicked: page.screen.sendWhatsAppNotification()
        onDeliverClicked: page.screen.entregarPedido()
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

import QtQuick
import Restaurante
import Restaurante.Comandas

// One page of tickets: placeholders while loading, the failure with "Reintentar", its empty
// text, or its tickets in the layout the width calls for (a paged grid from 720 on, a column
// below). Under a station that sees none of them: "Todo listo en esta zona.".
Item {
    id: ticketPage

    required property ComandasScreen screen
    required property ComandaListModel tickets
    required property int shownCount
    required property int loadState
    required property string emptyText
    readonly property bool ready: loadState === LoadState.Ready
    readonly property bool shows: ready && shownCount > 0
    readonly property bool wide: width >= 720

    LoadStateLayer {
        anchors.fill: parent
        loadState: ticketPage.loadState
        emptyText: ticketPage.emptyText
        emptyIconName: "check_circle_outline"
        errorIconName: "cloud_off"
        errorIconColor: Theme.failure
        errorTitle: ""
        errorMessage: "Error: " + ticketPage.screen.failureText
        retryText: "Reintentar"
        onRetry: ticketPage.screen.retry()

        placeholder: LoadingTickets {
            anchors.fill: parent
        }
    }

    TextLabel {
        objectName: "stationDone"
        visible: ticketPage.ready && ticketPage.shownCount === 0
        anchors.centerIn: parent
        text: "Todo listo en esta zona."
        color: Theme.grey600
        font.pixelSize: Theme.fontSubtitle
    }

    // Only the layout in use is given the tickets; the other holds no cards.
    TabletLayout {
        anchors.fill: parent
        visible: ticketPage.shows && ticketPage.wide
        screen: ticketPage.screen
        tickets: visible ? ticketPage.tickets : null
        count: visible ? ticketPage.shownCount : 0
    }

    PhoneLayout {
        anchors.fill: parent
        visible: ticketPage.shows && !ticketPage.wide
        screen: ticketPage.screen
        tickets: visible ? ticketPage.tickets : null
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.WaitingList

// The guests waiting, one card each in order of arrival; a round button adds one.
AppPage {
    id: page

    required property WaitingListScreen screen

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    background: Rectangle {
        color: Theme.grey100
    }

    actions: [
        IconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tooltip: "Actualizar Lista"
            onClicked: page.screen.refresh()
        }
    ]

    ListView {
        id: list

        objectName: "waitingList"
        anchors.fill: parent
        visible: page.screen.loadState === LoadState.Ready
        topMargin: Theme.spacingS
        // Room under the last card for the add button.
        bottomMargin: Theme.touchTarget + 2 * Theme.spacingXl
        spacing: 0
        model: page.screen.guests

        delegate: WaitingGuestCard {
            width: list.width
            onSeat: idEspera => page.screen.seat(idEspera)
            onCancel: idEspera => page.screen.cancel(idEspera)
        }
    }

    LoadStateLayer {
        anchors.fill: parent
        loadState: page.screen.loadState
        emptyText: "No hay nadie en la lista de espera."
        emptyIconName: "groups"
        errorMessage: page.screen.failureText
        retryText: "Reintentar"
        onRetry: page.screen.retry()
        placeholder: Column {
            objectName: "loadingGuests"
            anchors.fill: parent
            anchors.margins: Theme.spacingM
            spacing: Theme.spacingM

            Repeater {
                model: 5

                delegate: Shimmer {
                    width: parent.width
                    height: 72
                    radius: Theme.radiusM
                }
            }
        }
    }

    RoundButton {
        objectName: "addGuestButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.spacingXl
        width: Theme.touchTarget + Theme.spacingL
        height: width
        highlighted: true
        ToolTip.visible: hovered
        ToolTip.text: "Añadir Cliente"
        onClicked: page.screen.addGuest()

        contentItem: IconLabel {
            iconName: "person_add"
            size: Theme.iconM
            color: "white"
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }
}

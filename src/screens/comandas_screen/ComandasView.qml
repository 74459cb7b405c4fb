pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Comandas

// The kitchen display: under the title bar the two pages' tabs (active with its count,
// finished) and the station chips; the pages side by side, switched by the tabs or by
// swiping; over them, while tickets are late, a pill with how many.
AppPage {
    id: page

    required property ComandasScreen screen

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    background: Rectangle {
        color: Theme.grey100
    }

    actions: [
        IconButton {
            objectName: "dateButton"
            iconName: "calendar_today"
            tooltip: "Fecha"
            onClicked: page.screen.selectDate()
        },
        IconButton {
            objectName: "overflowButton"
            iconName: "more_vert"
            onClicked: {
                const corner = mapToItem(overflowMenu.parent, width, height);
                overflowMenu.x = corner.x - overflowMenu.width;
                overflowMenu.y = corner.y;
                overflowMenu.open();
            }
        }
    ]

    extension: ComandasBand {
        width: parent.width
        screen: page.screen
        currentPage: pages.currentIndex
        onPageChosen: index => pages.currentIndex = index
    }

    // In the window's overlay, so it takes the window's colours rather than the title bar's.
    Menu {
        id: overflowMenu

        parent: Overlay.overlay

        MenuItem {
            objectName: "settingsEntry"
            onTriggered: page.screen.showSettings()

            contentItem: Row {
                spacing: Theme.spacingL

                IconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "settings"
                    size: Theme.iconRow
                    color: Theme.grey700
                }

                TextLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Configuración"
                }
            }
        }
    }

    SwipeView {
        id: pages

        objectName: "ticketPages"
        anchors.fill: parent
        clip: true

        TicketPage {
            objectName: "activePage"
            screen: page.screen
            tickets: page.screen.activeComandas
            shownCount: page.screen.activeCount
            loadState: page.screen.activeState
            emptyText: "No hay comandas activas."
        }

        TicketPage {
            objectName: "finishedPage"
            screen: page.screen
            tickets: page.screen.finishedComandas
            shownCount: page.screen.finishedCount
            loadState: page.screen.finishedState
            emptyText: "No hay comandas terminadas."
        }
    }

    // How many active tickets are past the urgent threshold.
    Rectangle {
        objectName: "delayedPill"
        visible: page.screen.delayedCount > 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        width: pillRow.implicitWidth + 2 * Theme.spacingL
        height: pillRow.implicitHeight + 2 * Theme.spacingS
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.87)

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: parent.radius
            color: Qt.rgba(0, 0, 0, 0.2)
        }

        Row {
            id: pillRow

            anchors.centerIn: parent
            spacing: Theme.spacingS

            IconLabel {
                anchors.verticalCenter: parent.verticalCenter
                iconName: "watch_later"
                size: Theme.iconS
                color: "#FFAB40"
            }

            TextLabel {
                objectName: "delayedText"
                anchors.verticalCenter: parent.verticalCenter
                text: page.screen.delayedCount + " órdenes con demora"
                color: "white"
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
}

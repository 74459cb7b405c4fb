pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Split

// The accounts of one table. Wide, the main account stands in a pane at the left and the
// separate accounts in a grid at the right; narrow, each account has a tab. Under the accounts,
// the bar that adds one. While a change runs, a dark layer with a spinner covers everything.
AppPage {
    id: page

    required property SplitScreen screen
    readonly property bool ready: screen.loadState === LoadState.Ready
    readonly property bool twoPanes: screen.twoPanes(width)

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    actions: [
        IconButton {
            objectName: "finishButton"
            iconName: "check"
            tooltip: "Finalizar División"
            onClicked: page.screen.finish()
        }
    ]

    // The bar under the accounts.
    component AddAccountBar: Pane {
        id: bar

        signal addClicked

        padding: Theme.spacingS
        Material.elevation: 2
        Material.background: "white"

        Button {
            objectName: "addAccountButton"
            width: parent.width
            flat: true
            text: "Añadir Nueva Cuenta"
            onClicked: bar.addClicked()

            // Outlined.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: parent.topInset
                anchors.bottomMargin: parent.bottomInset
                radius: Theme.spacingXs
                color: "transparent"
                border.color: Theme.primary
            }
        }
    }

    BusyIndicator {
        objectName: "accountsLoading"
        anchors.centerIn: parent
        visible: page.screen.loadState === LoadState.Loading
        running: visible
    }

    TextLabel {
        objectName: "accountsMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        visible: page.screen.loadState === LoadState.Failed || page.screen.loadState === LoadState.Empty
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.screen.loadState === LoadState.Failed ? page.screen.failureText : "No se encontró la cuenta."
        color: Theme.grey700
    }

    Item {
        objectName: "twoPanes"
        anchors.fill: parent
        anchors.margins: Theme.spacingS
        visible: page.ready && page.twoPanes

        AccountCard {
            id: mainCard

            width: 380
            height: parent.height
            account: page.screen.mainAccount
            onLineTapped: line => page.screen.moveLine(account.index, line)
        }

        Item {
            anchors.left: mainCard.right
            anchors.leftMargin: Theme.spacingS
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom

            GridView {
                id: grid

                readonly property int gap: Theme.spacingS

                objectName: "separateAccounts"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: wideBar.top
                anchors.bottomMargin: Theme.spacingS
                clip: true
                // Each cell carries the gap at its right and bottom; cards are 3 wide by 4 high.
                cellWidth: width / page.screen.columnsFor(width)
                cellHeight: (cellWidth - gap) / 0.75 + gap
                model: page.screen.separateAccounts

                delegate: Item {
                    id: cell

                    required property accountCard modelData

                    width: grid.cellWidth
                    height: grid.cellHeight

                    AccountCard {
                        width: parent.width - grid.gap
                        height: parent.height - grid.gap
                        account: cell.modelData
                        onLineTapped: line => page.screen.moveLine(account.index, line)
                        onDeleteClicked: page.screen.deleteAccount(account.index)
                    }
                }
            }

            TextLabel {
                objectName: "splitHint"
                anchors.centerIn: grid
                width: Math.min(grid.width - 2 * Theme.spacingL, Theme.readableWidth)
                visible: grid.count === 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Presiona 'Añadir Cuenta' para empezar a dividir los productos."
                color: Theme.grey600
            }

            AddAccountBar {
                id: wideBar

                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                onAddClicked: page.screen.addAccount()
            }
        }
    }

    ColumnLayout {
        objectName: "accountTabs"
        anchors.fill: parent
        visible: page.ready && !page.twoPanes
        spacing: 0

        TabBar {
            id: tabs

            Layout.fillWidth: true

            Repeater {
                model: page.screen.accounts

                delegate: TabButton {
                    required property accountCard modelData

                    objectName: "tab:" + modelData.nombre
                    width: implicitWidth
                    text: modelData.nombre
                }
            }
        }

        SwipeView {
            id: pages

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: tabs.currentIndex
            onCurrentIndexChanged: tabs.currentIndex = currentIndex

            Repeater {
                model: page.screen.accounts

                delegate: Item {
                    id: tabPage

                    required property accountCard modelData

                    AccountCard {
                        anchors.fill: parent
                        anchors.margins: Theme.spacingS
                        account: tabPage.modelData
                        onLineTapped: line => page.screen.moveLine(account.index, line)
                        onDeleteClicked: page.screen.deleteAccount(account.index)
                    }
                }
            }
        }

        AddAccountBar {
            Layout.fillWidth: true
            onAddClicked: page.screen.addAccount()
        }
    }

    // While a change runs nothing else can be touched, the title bar included.
    Rectangle {
        objectName: "busyLayer"
        parent: page
        anchors.fill: parent
        z: 10
        visible: page.screen.busy
        color: Qt.rgba(0, 0, 0, 0.45)

        MouseArea {
            anchors.fill: parent
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.Comandas

// Under the title bar: the tabs of the two pages, the active one with the number of tickets it
// shows, and the station chips.
Rectangle {
    id: band

    required property ComandasScreen screen
    property int currentPage: 0

    signal pageChosen(int index)

    height: 100
    color: Theme.primary

    component PageTab: TabButton {
        id: tab

        property int count: 0

        height: parent.height
        contentItem: Row {
            spacing: Theme.spacingS

            TextLabel {
                anchors.verticalCenter: parent.verticalCenter
                text: tab.text
                color: "white"
                opacity: tab.checked ? 1 : 0.6
                font.pixelSize: Theme.fontSubtitle
                font.bold: tab.checked
            }

            TextLabel {
                objectName: "activeBadge"
                visible: tab.count > 0
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: Theme.spacingS
                rightPadding: Theme.spacingS
                topPadding: Theme.spacingXxs
                bottomPadding: Theme.spacingXxs
                text: tab.count
                color: Theme.primary
                font.pixelSize: Theme.fontCaption
                font.bold: true

                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: 12
                    color: "white"
                }
            }
        }
    }

    TabBar {
        id: tabs

        width: parent.width
        height: Theme.touchTarget
        currentIndex: band.currentPage
        onCurrentIndexChanged: band.pageChosen(currentIndex)
        Material.background: Theme.primary
        Material.accent: "white"

        PageTab {
            objectName: "activeTab"
            text: "ACTIVAS"
            count: band.screen.isLoading ? 0 : band.screen.activeCount
        }

        PageTab {
            objectName: "finishedTab"
            text: "TERMINADAS"
        }
    }

    ListView {
        objectName: "stationChips"
        visible: band.screen.ubicaciones.length > 0
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        leftMargin: Theme.spacingM
        rightMargin: Theme.spacingM
        orientation: ListView.Horizontal
        spacing: Theme.spacingS
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: band.screen.ubicaciones

        // A finger-sized tap target around the drawn chip.
        delegate: Item {
            id: chip

            required property string modelData
            readonly property bool selected: modelData === band.screen.selectedUbicacion

            objectName: "station:" + modelData
            width: chipRow.implicitWidth + 2 * Theme.spacingM
            height: ListView.view.height

            Rectangle {
                anchors.centerIn: parent
                width: parent.width
                height: 34
                radius: height / 2
                color: "white"
                border.width: chip.selected ? 1.5 : 1
                border.color: chip.selected ? Theme.primary : Theme.grey300

                Row {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: Theme.spacingXs

                    IconLabel {
                        visible: chip.selected
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "check"
                        size: Theme.iconS
                        color: Theme.primary
                    }

                    TextLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: chip.modelData
                        color: chip.selected ? Theme.primary : Qt.rgba(0, 0, 0, 0.87)
                        font.bold: chip.selected
                    }
                }
            }

            MouseArea {
                anchors.fill: parent
                onClicked: band.screen.selectUbicacion(chip.modelData)
            }
        }
    }
}

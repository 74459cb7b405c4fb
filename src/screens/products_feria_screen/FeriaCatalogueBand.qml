pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.ProductsFeria

// The band under a fair catalogue's title: the search, the filter panel (status chips and the
// line drop-down), which opens and fades in on demand and takes no input while closed, and the
// category tabs.
Rectangle {
    id: band

    required property FeriaCatalogueScreen screen
    readonly property real searchHeight: 60
    readonly property real filtersHeight: 112
    readonly property real tabsHeight: 48

    height: searchHeight + filterPanel.height + tabsHeight
    color: "white"
    clip: true

    Column {
        width: parent.width

        Item {
            width: parent.width
            height: band.searchHeight

            TextField {
                objectName: "searchField"
                anchors.verticalCenter: parent.verticalCenter
                x: Theme.spacingM
                width: parent.width - 2 * Theme.spacingM
                leftPadding: Theme.iconM + 2 * Theme.spacingS
                placeholderText: "Buscar productos..."
                inputMethodHints: Qt.ImhNoPredictiveText
                onTextChanged: band.screen.setSearch(text)

                IconLabel {
                    anchors.verticalCenter: parent.verticalCenter
                    x: Theme.spacingS
                    iconName: "search"
                    color: Theme.grey600
                }
            }
        }

        Item {
            id: filterPanel

            objectName: "filterArea"
            width: parent.width
            height: band.screen.filtersVisible ? band.filtersHeight : 0
            opacity: band.screen.filtersVisible ? 1 : 0
            visible: height > 0
            enabled: band.screen.filtersVisible
            clip: true

            Behavior on height  {
                NumberAnimation {
                    duration: 300
                }
            }

            Behavior on opacity  {
                NumberAnimation {
                    duration: 300
                }
            }

            Column {
                x: Theme.spacingM
                width: parent.width - 2 * Theme.spacingM
                spacing: Theme.spacingXs

                Flow {
                    width: parent.width
                    spacing: Theme.spacingS

                    Repeater {
                        model: ["Activos", "Agotados", "Todos"]

                        delegate: Rectangle {
                            id: status

                            required property string modelData
                            required property int index
                            readonly property bool selected: band.screen.statusFilter === index

                            objectName: "status:" + modelData
                            width: statusLabel.implicitWidth + 2 * Theme.spacingM
                            height: Theme.touchTarget - Theme.spacingS
                            radius: height / 2
                            color: selected ? Theme.primary : "white"
                            border.color: selected ? Theme.primary : Theme.grey300

                            TextLabel {
                                id: statusLabel

                                anchors.centerIn: parent
                                text: status.modelData
                                color: status.selected ? "white" : Theme.grey800
                                font.weight: Font.Medium
                            }

                            MouseArea {
                                anchors.fill: parent
                                onClicked: band.screen.selectStatus(status.index)
                            }
                        }
                    }
                }

                ComboBox {
                    objectName: "lineSelector"
                    width: parent.width
                    visible: band.screen.linesState === LoadState.Ready
                    model: band.screen.lineOptions
                    currentIndex: band.screen.selectedLine
                    displayText: currentIndex === 0 ? "Filtrar por línea" : currentText
                    onActivated: index => band.screen.selectLine(index)
                }
            }
        }

        Item {
            width: parent.width
            height: band.tabsHeight

            TabBar {
                objectName: "categoryTabs"
                width: parent.width
                visible: band.screen.loadState !== LoadState.Loading
                currentIndex: band.screen.selectedTab
                onCurrentIndexChanged: band.screen.selectTab(currentIndex)

                Repeater {
                    model: band.screen.tabs

                    delegate: TabButton {
                        required property string modelData

                        objectName: "tab:" + modelData
                        width: implicitWidth
                        text: modelData
                    }
                }
            }

            ProgressBar {
                anchors.bottom: parent.bottom
                width: parent.width
                visible: band.screen.loadState === LoadState.Loading
                indeterminate: true
            }

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.grey200
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Products

// The band under the catalogue's title: the search, the table's diners when there are several,
// and the filters (line, status, category tabs), which fade in and out and take no input while
// hidden.
Rectangle {
    id: band

    required property ProductsScreen screen
    readonly property real filtersHeight: 120
    readonly property real dinersHeight: 60

    height: 80 + (screen.filtersVisible ? filtersHeight : 0) + (screen.severalDiners ? dinersHeight : 0)
    color: "white"
    clip: true

    Behavior on height  {
        NumberAnimation {
            duration: 200
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.grey200
    }

    Column {
        x: Theme.spacingL
        width: parent.width - 2 * Theme.spacingL

        Item {
            width: parent.width
            height: 80

            TextField {
                objectName: "searchField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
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

        ListView {
            objectName: "dinerChips"
            visible: band.screen.severalDiners
            width: parent.width
            height: band.dinersHeight
            orientation: ListView.Horizontal
            spacing: Theme.spacingS
            clip: true
            model: band.screen.dinerNames

            delegate: Rectangle {
                id: diner

                required property string modelData

                y: (band.dinersHeight - height) / 2
                width: dinerRow.implicitWidth + 2 * Theme.spacingM
                height: 36
                radius: height / 2
                color: Theme.grey100
                border.color: Theme.grey300

                Row {
                    id: dinerRow

                    anchors.centerIn: parent
                    spacing: Theme.spacingXs

                    IconLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "person"
                        size: Theme.iconS
                        color: Theme.primary
                    }

                    TextLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        text: diner.modelData
                        font.bold: true
                    }
                }
            }
        }

        Column {
            objectName: "filterArea"
            width: parent.width
            height: band.filtersHeight
            spacing: Theme.spacingXs
            opacity: band.screen.filtersVisible ? 1 : 0
            visible: opacity > 0
            enabled: band.screen.filtersVisible

            Behavior on opacity  {
                NumberAnimation {
                    duration: 200
                }
            }

            RowLayout {
                width: parent.width
                height: Theme.touchTarget + Theme.spacingS
                spacing: Theme.spacingS

                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true

                    ComboBox {
                        objectName: "lineSelector"
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: band.screen.linesState === LoadState.Ready
                        model: band.screen.lineOptions
                        currentIndex: band.screen.selectedLine
                        displayText: currentIndex === 0 ? "Selecciona una línea" : currentText
                        onActivated: index => band.screen.selectLine(index)
                    }

                    ProgressBar {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: band.screen.linesState === LoadState.Loading
                        indeterminate: true
                    }
                }

                Repeater {
                    model: ["Activos", "Agotados", "Todos"]

                    delegate: Rectangle {
                        id: status

                        required property string modelData
                        required property int index
                        readonly property bool selected: band.screen.statusFilter === index

                        objectName: "status:" + modelData
                        implicitWidth: statusLabel.implicitWidth + 2 * Theme.spacingM
                        implicitHeight: 32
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

            Item {
                width: parent.width
                height: Theme.touchTarget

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
            }
        }
    }
}

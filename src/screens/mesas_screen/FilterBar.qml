pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The filter chips with their counts, the sort button and the location drop-down.
Rectangle {
    id: bar

    required property MesasScreen screen

    height: 110
    color: "white"

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.grey200
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingL
        anchors.rightMargin: Theme.spacingL
        anchors.topMargin: Theme.spacingXs
        anchors.bottomMargin: Theme.spacingXs
        spacing: Theme.spacingXs

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            ListView {
                objectName: "filterChips"
                Layout.fillWidth: true
                Layout.preferredHeight: Theme.touchTarget
                orientation: ListView.Horizontal
                spacing: Theme.spacingS
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: bar.screen.chips

                // A finger-sized tap target around the drawn chip.
                delegate: Item {
                    id: chip

                    required property filterChip modelData

                    objectName: "chip:" + modelData.filter
                    width: chipLabel.implicitWidth + 24
                    height: Theme.touchTarget

                    Rectangle {
                        anchors.centerIn: parent
                        width: parent.width
                        height: 36
                        radius: height / 2
                        color: chip.modelData.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1) : "white"
                        border.width: 1
                        border.color: chip.modelData.selected ? Theme.primary : Theme.grey300

                        TextLabel {
                            id: chipLabel

                            anchors.centerIn: parent
                            text: chip.modelData.label
                            font.weight: Font.DemiBold
                            color: chip.modelData.selected ? Theme.primary : Qt.rgba(0, 0, 0, 0.54)
                        }
                    }

                    MouseArea {
                        anchors.fill: parent
                        onClicked: bar.screen.selectFilter(chip.modelData.filter)
                    }
                }
            }

            IconButton {
                objectName: "sortButton"
                iconName: "sort_by_alpha"
                tooltip: "Ordenar por Nombre"
                Material.foreground: Theme.primary
                onClicked: bar.screen.toggleSort()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: bar.screen.ubicaciones.length > 0
            spacing: Theme.spacingM

            IconLabel {
                iconName: "location_on"
                size: Theme.iconM
                color: Theme.grey600
            }

            ComboBox {
                id: ubicacion

                objectName: "ubicacionFilter"
                Layout.fillWidth: true
                flat: true
                model: ["Todas las Ubicaciones", ...bar.screen.ubicaciones]
                displayText: bar.screen.selectedUbicacion !== "" ? bar.screen.selectedUbicacion : "Filtrar por Ubicación"
                onActivated: index => bar.screen.selectUbicacion(index === 0 ? "" : model[index])

                delegate: ItemDelegate {
                    id: option

                    required property string modelData
                    required property int index

                    objectName: "ubicacion:" + modelData
                    width: ubicacion.width
                    text: modelData
                    font.italic: index === 0
                    highlighted: ubicacion.highlightedIndex === option.index
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }
    }
}

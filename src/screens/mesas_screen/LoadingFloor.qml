pragma ComponentBehavior: Bound
import QtQuick
import Restaurante

// Placeholders while the first load runs: a filter bar of empty chips and twelve cells laid
// out like the grid, with a highlight sweeping across them.
Item {
    id: loading

    // Laid out like the table grid.
    property int columns: 2

    objectName: "loadingFloor"
    clip: true

    Rectangle {
        id: filterBar

        width: parent.width
        height: 110
        color: "white"

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.grey200
        }

        Row {
            x: Theme.spacingL
            y: Theme.spacingS
            spacing: Theme.spacingS

            Repeater {
                model: 10

                delegate: Rectangle {
                    width: 74
                    height: 36
                    radius: height / 2
                    color: Theme.grey200

                    Rectangle {
                        anchors.centerIn: parent
                        width: 50
                        height: 10
                        color: "white"
                    }
                }
            }
        }

        IconLabel {
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacingL
            y: 14
            iconName: "sort_by_alpha"
            color: Theme.grey400
        }
    }

    Grid {
        id: cells

        readonly property real cellSize: (loading.width - 2 * Theme.spacingL - spacing * (columns - 1)) / columns

        x: Theme.spacingL
        y: filterBar.height + Theme.spacingL
        columns: loading.columns
        spacing: Theme.spacingL

        Repeater {
            model: 12

            delegate: Shimmer {
                width: cells.cellSize
                height: cells.cellSize
                radius: Theme.radiusL
            }
        }
    }
}

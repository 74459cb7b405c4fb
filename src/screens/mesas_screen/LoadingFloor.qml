import QtQuick
import QtQuick.Controls
import Restaurante

// Placeholders while the first load runs: a filter bar of empty chips and twelve cells laid
// out like the grid, with a highlight sweeping across them.
Item {
    id: loading

    // Laid out like the table grid.
    property int columns: 2
    // Where the highlight is, from 0 (left of the view) to 1 (right of it).
    property real sweep: 0
    readonly property real bandWidth: 160

    objectName: "loadingFloor"
    clip: true

    NumberAnimation on sweep  {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: loading.visible
    }

    component Shimmer: Rectangle {
        // x of this shape within the loading view, to align the highlight across shapes.
        property real viewX: 0

        color: Theme.grey200
        clip: true

        Rectangle {
            x: loading.sweep * (loading.width + loading.bandWidth) - loading.bandWidth - parent.viewX
            width: loading.bandWidth
            height: parent.height
            gradient: Gradient {
                orientation: Gradient.Horizontal

                GradientStop {
                    position: 0
                    color: "transparent"
                }

                GradientStop {
                    position: 0.5
                    color: "white"
                }

                GradientStop {
                    position: 1
                    color: "transparent"
                }
            }
        }
    }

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
            x: 16
            y: 8
            spacing: 8

            Repeater {
                model: 10

                delegate: Rectangle {
                    width: 74
                    height: 36
                    radius: 18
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

        Label {
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 14
            text: "sort_by_alpha"
            font.family: Theme.iconFontFamily
            font.pixelSize: 24
            color: Theme.grey400
        }
    }

    Grid {
        id: cells

        readonly property int columnCount: loading.columns
        readonly property real cellSize: (loading.width - 32 - 16 * (columnCount - 1)) / columnCount

        x: 16
        y: filterBar.height + 16
        columns: columnCount
        spacing: 16

        Repeater {
            model: 12

            delegate: Shimmer {
                required property int index

                width: cells.cellSize
                height: cells.cellSize
                radius: 24
                viewX: cells.x + (index % cells.columnCount) * (cells.cellSize + 16)
            }
        }
    }
}

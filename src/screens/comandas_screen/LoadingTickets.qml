pragma ComponentBehavior: Bound
import QtQuick
import Restaurante

// Placeholders while the tickets load: six cells laid out like the cards, with a highlight
// sweeping across them.
Item {
    id: loading

    readonly property int columns: Math.max(1, Math.min(4, Math.floor(width / 250)))

    objectName: "loadingTickets"
    clip: true

    Grid {
        id: cells

        readonly property real cellWidth: (loading.width - 2 * Theme.spacingM - spacing * (columns - 1)) / columns

        x: Theme.spacingM
        y: Theme.spacingM
        columns: loading.columns
        spacing: Theme.spacingM

        Repeater {
            model: 6

            delegate: Shimmer {
                width: cells.cellWidth
                height: cells.cellWidth / 0.8
                radius: Theme.spacingM
                color: Theme.grey300
            }
        }
    }
}

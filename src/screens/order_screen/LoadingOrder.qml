pragma ComponentBehavior: Bound
import QtQuick
import Restaurante

// Placeholders while the first load runs: six grey cards shaped like line cards, with a
// highlight sweeping across them.
Column {
    objectName: "loadingOrder"
    padding: Theme.spacingM
    spacing: Theme.spacingS

    Repeater {
        model: 6

        delegate: Shimmer {
            width: parent.width - 2 * Theme.spacingM
            height: 72
            radius: Theme.radiusM
        }
    }
}

import QtQuick
import Restaurante

// What a list screen shows in place of its list: its own placeholders while the first load runs,
// the error panel when that load failed, the empty state when there is nothing to list, and
// nothing once the list is ready. Presses go through to the list under it.
Item {
    id: view

    // A LoadState value.
    property int loadState: LoadState.Ready
    // The screen's placeholders, shaped like its list, shown while loading. An item rather than
    // a component: a screen's bound components cannot be created from here.
    property alias placeholder: placeholderSlot.data
    property alias emptyText: emptyState.text
    property alias emptyIconName: emptyState.iconName
    property alias errorTitle: errorPanel.title
    property alias errorMessage: errorPanel.message
    property alias errorIconName: errorPanel.iconName
    property alias errorIconColor: errorPanel.iconColor
    property alias retryText: errorPanel.retryText

    signal retry

    Item {
        id: placeholderSlot

        anchors.fill: parent
        visible: view.loadState === LoadState.Loading
    }

    ErrorPanel {
        id: errorPanel

        anchors.fill: parent
        visible: view.loadState === LoadState.Failed
        onRetry: view.retry()
    }

    EmptyState {
        id: emptyState

        anchors.fill: parent
        visible: view.loadState === LoadState.Empty
    }
}

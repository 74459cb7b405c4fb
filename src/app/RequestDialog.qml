import QtQuick
import QtQuick.Controls
import Restaurante

// The base of every dialog the logic asks for: it opens at once over the window, a close by
// the user (a tap outside, Escape) answers as a dismissal, and it goes when its request closes.
Dialog {
    id: dialog

    required property DialogRequest request
    // The widest the dialog grows; it keeps clear of the window's edges.
    property real maximumWidth: 420

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, maximumWidth)
    // The content takes the width it is given; its own implicit width (a wrapped text's) must
    // not feed back into the dialog's.
    contentWidth: availableWidth
    modal: true
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.close();
            dialog.destroy();
        }

        target: dialog.request
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.FeriaTools

// A wait while a list loads: only the logic closes it.
RequestDialog {
    id: dialog

    readonly property progressRequest content: request.content

    maximumWidth: 280
    closePolicy: Popup.NoAutoClose

    RowLayout {
        width: dialog.availableWidth
        spacing: Theme.spacingL

        BusyIndicator {
            objectName: "progressIndicator"
            running: true
        }

        TextLabel {
            Layout.fillWidth: true
            text: dialog.content.message
            wrapMode: Text.Wrap
        }
    }
}

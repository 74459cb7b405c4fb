import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// Pinned under the lines, rounded at the top: the order's total, "Añadir" beside "Pre-cuenta",
// and "Dividir Cuenta" under them.
Pane {
    id: summary

    property string total
    // Pre-bill and split are for administrators.
    property bool administrator: false
    // False while a change of the order runs.
    property bool changesEnabled: true

    signal addClicked
    signal preBillClicked
    signal splitClicked

    objectName: "orderSummary"
    padding: Theme.spacingL
    Material.elevation: 8

    background: Rectangle {
        color: "white"
        radius: Theme.radiusL

        // Square at the bottom: only the top corners are rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Theme.spacingS

        RowLayout {
            Layout.fillWidth: true

            TextLabel {
                Layout.fillWidth: true
                text: "Total de la Orden"
                font.pixelSize: Theme.fontSubtitle
            }

            TextLabel {
                objectName: "orderTotal"
                text: summary.total
                font.pixelSize: Theme.fontTitleLarge
                font.bold: true
                color: Theme.primary
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingS

            Button {
                objectName: "addProductsButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                flat: true
                text: "Añadir"
                onClicked: summary.addClicked()

                // Outlined.
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: parent.topInset
                    anchors.bottomMargin: parent.bottomInset
                    radius: Theme.spacingXs
                    color: "transparent"
                    border.color: Theme.primary
                }
            }

            Button {
                objectName: "preBillButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: summary.administrator && summary.changesEnabled
                text: "Pre-cuenta"
                highlighted: true
                Material.accent: Theme.primary
                onClicked: summary.preBillClicked()
            }
        }

        Button {
            objectName: "splitButton"
            Layout.fillWidth: true
            enabled: summary.administrator && summary.changesEnabled
            text: "Dividir Cuenta"
            highlighted: true
            Material.accent: Theme.accent
            onClicked: summary.splitClicked()
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// The order's observation, light blue; tapping it edits it.
ItemDelegate {
    id: card

    property string observation

    objectName: "observationCard"
    padding: Theme.spacingM

    background: Rectangle {
        radius: Theme.spacingS
        color: Material.color(Material.LightBlue, Material.Shade50)
        border.color: Material.color(Material.LightBlue, Material.Shade100)
    }

    contentItem: RowLayout {
        spacing: Theme.spacingM

        IconLabel {
            iconName: "note_alt"
            color: Material.color(Material.LightBlue, Material.Shade800)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingXxs

            TextLabel {
                Layout.fillWidth: true
                text: "Observación de la Orden"
                font.bold: true
            }

            TextLabel {
                objectName: "observationText"
                Layout.fillWidth: true
                text: card.observation
                wrapMode: Text.Wrap
            }
        }

        IconLabel {
            iconName: "chevron_right"
            color: Theme.grey600
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Split

// One line of an account: its units in a round badge, its name and its amount. Tapping it
// starts moving its units to another account.
ItemDelegate {
    id: row

    required property splitLine line

    objectName: "splitLine:" + line.desart
    horizontalPadding: Theme.spacingS

    contentItem: RowLayout {
        spacing: Theme.spacingM

        Rectangle {
            Layout.preferredWidth: Theme.iconL
            Layout.preferredHeight: Theme.iconL
            radius: width / 2
            color: Theme.primary

            TextLabel {
                objectName: "lineUnits"
                anchors.centerIn: parent
                text: row.line.canven
                color: "white"
                font.pixelSize: Theme.fontCaption
                font.bold: true
            }
        }

        TextLabel {
            Layout.fillWidth: true
            text: row.line.desart
            elide: Text.ElideRight
        }

        TextLabel {
            text: row.line.amount
            font.weight: Font.Medium
        }
    }
}

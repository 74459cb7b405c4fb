import QtQuick
import QtQuick.Controls
import Restaurante

// The page of a screen that is not built yet.
AppPage {
    id: page

    required property PlaceholderScreen screen

    titleText: screen.title
    showBack: true
    onBackClicked: screen.close()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "construction"
            font.family: Theme.iconFontFamily
            font.pixelSize: 60
            color: Theme.grey400
        }

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Disponible próximamente"
            font.pixelSize: 20
            font.weight: Font.Medium
        }

        Label {
            objectName: "placeholderDetails"
            width: parent.width
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            text: page.screen.details
            color: Theme.grey600
            wrapMode: Text.Wrap
        }
    }
}

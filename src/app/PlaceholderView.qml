import QtQuick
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
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        spacing: Theme.spacingM

        IconLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "construction"
            size: Theme.iconXl
            color: Theme.grey400
        }

        TextLabel {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Disponible próximamente"
            font.pixelSize: Theme.fontTitleLarge
            font.weight: Font.Medium
        }

        TextLabel {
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

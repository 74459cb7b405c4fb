import QtQuick
import Restaurante

// An article's picture from its screen's pictures: a sweeping placeholder while it loads, the
// picture filling the frame, or a grey box with a menu icon when the article has none.
Item {
    id: frame

    property ProductPictures pictures
    property string codart
    readonly property int status: picture.status

    ProductPictureItem {
        id: picture

        anchors.fill: parent
        pictures: frame.pictures
        codart: frame.codart
    }

    Shimmer {
        anchors.fill: parent
        visible: picture.status === ProductPictures.Loading
    }

    Rectangle {
        objectName: "noPicture"
        anchors.fill: parent
        visible: picture.status === ProductPictures.Missing
        color: Theme.grey200

        IconLabel {
            anchors.centerIn: parent
            iconName: "restaurant_menu"
            size: Math.min(Theme.iconXl, parent.height / 2)
            color: Theme.grey500
        }
    }
}

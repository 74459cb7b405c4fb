import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.Products

// The house's best sellers over a dark backdrop: a white spinner while they load, then the
// carousel. Choosing one answers its code.
RequestDialog {
    id: dialog

    readonly property recommendationsRequest content: request.content

    maximumWidth: parent.width
    height: parent.height - 48
    padding: 0

    background: null

    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.75)
    }

    BusyIndicator {
        objectName: "recommendationsLoading"
        anchors.centerIn: parent
        running: dialog.content.bestSellers.loading
        visible: running
        Material.accent: "white"
    }

    RecommendationsCarousel {
        anchors.fill: parent
        visible: !dialog.content.bestSellers.loading
        cards: dialog.content.bestSellers.cards
        pictures: dialog.content.pictures
        onChosen: codart => dialog.request.answer(codart)
    }
}

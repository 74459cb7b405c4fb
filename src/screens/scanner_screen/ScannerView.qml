import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtMultimedia
import Restaurante
import Restaurante.Scanner

// The camera's picture with the frame to aim the customer's code at. A device without a
// working camera says so instead of showing a black picture; on a desktop a picture of the code
// can be chosen.
AppPage {
    id: page

    required property ScannerScreen screen

    // The aiming frame and the caption's place, as the counter staff know them.
    readonly property int frameSize: 280
    readonly property int frameBorder: 4
    readonly property int frameRadius: 24
    readonly property int captionMargin: 50

    titleText: screen.title
    showBack: true
    onBackClicked: screen.back()

    actions: [
        IconButton {
            objectName: "chooseImageButton"
            visible: page.screen.canChooseImage
            iconName: "image"
            tooltip: "Elegir imagen…"
            onClicked: imageDialog.open()
        }
    ]

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    VideoOutput {
        id: cameraView

        objectName: "cameraView"
        anchors.fill: parent
        visible: page.screen.cameraActive
        fillMode: VideoOutput.PreserveAspectCrop
        Component.onCompleted: page.screen.attachOutput(cameraView)
    }

    Rectangle {
        objectName: "scanFrame"
        anchors.centerIn: parent
        visible: page.screen.cameraActive
        width: page.frameSize
        height: page.frameSize
        radius: page.frameRadius
        color: "transparent"
        border.width: page.frameBorder
        border.color: Theme.primary
    }

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.captionMargin
        visible: page.screen.cameraActive
        width: caption.implicitWidth + 2 * Theme.spacingL
        height: caption.implicitHeight + 2 * Theme.spacingS
        radius: Theme.radiusM
        color: Qt.rgba(0, 0, 0, 0.54)

        TextLabel {
            id: caption

            objectName: "scanCaption"
            anchors.centerIn: parent
            text: "Escaneando comanda..."
            color: "white"
        }
    }

    Column {
        objectName: "noCamera"
        anchors.centerIn: parent
        visible: !page.screen.cameraActive
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        spacing: Theme.spacingL

        IconLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            iconName: "no_photography"
            size: Theme.iconXl
            color: Theme.grey400
        }

        TextLabel {
            objectName: "cameraProblem"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.screen.cameraProblem
            color: "white"
            font.pixelSize: Theme.fontSubtitle
            wrapMode: Text.Wrap
        }

        TextLabel {
            width: parent.width
            visible: page.screen.canChooseImage
            horizontalAlignment: Text.AlignHCenter
            text: "Puede elegir una imagen del código del cliente."
            color: Theme.grey300
            wrapMode: Text.Wrap
        }

        Button {
            objectName: "chooseImage"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.screen.canChooseImage
            text: "Elegir imagen…"
            onClicked: imageDialog.open()
        }
    }

    FileDialog {
        id: imageDialog

        title: "Elegir imagen del código"
        nameFilters: ["Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.webp)"]
        onAccepted: page.screen.readImageFile(selectedFile)
    }
}

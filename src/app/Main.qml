import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1024
    height: 720
    visible: true
    title: "Restaurante"

    Label {
        anchors.centerIn: parent
        text: "Restaurante"
        font.pixelSize: 32
    }
}

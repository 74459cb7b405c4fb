import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Login

AppPage {
    id: page

    required property LoginScreen screen

    titleText: screen.title
    actions: [
        BusyIndicator {
            objectName: "configProgress"
            visible: page.screen.checkingPassword
            running: visible
            width: 40
            height: 40
        },
        IconButton {
            objectName: "configButton"
            visible: !page.screen.checkingPassword
            iconName: "settings"
            onClicked: page.screen.openConfiguration()
        }
    ]

    BusyIndicator {
        objectName: "loginProgress"
        anchors.centerIn: parent
        visible: page.screen.loading
        running: visible
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.spacingL
        visible: !page.screen.loading
        spacing: 20

        Item {
            Layout.fillHeight: true
        }

        TextField {
            objectName: "identifierField"
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.readableWidth
            Layout.alignment: Qt.AlignHCenter
            placeholderText: "RIF/COD VENDEDOR"
            text: page.screen.identifier
            onTextEdited: page.screen.identifier = text
            onAccepted: page.screen.login()
        }

        Button {
            objectName: "loginButton"
            Layout.fillWidth: true
            Layout.maximumWidth: Theme.readableWidth
            Layout.alignment: Qt.AlignHCenter
            text: "Iniciar Sesión"
            highlighted: true
            Material.accent: Theme.accent
            onClicked: page.screen.login()
        }

        Item {
            Layout.fillHeight: true
        }
    }
}

import QtQuick
import Restaurante
import Restaurante.KioskoFeria

AppPage {
    id: page

    required property KioskoFeriaScreen screen

    titleText: screen.title
    actions: IconButton {
        objectName: "logoutButton"
        iconName: "logout"
        onClicked: page.screen.logout()
    }
}

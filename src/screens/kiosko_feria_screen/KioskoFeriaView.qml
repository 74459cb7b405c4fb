import QtQuick
import Restaurante
import Restaurante.KioskoFeria
import Restaurante.ProductsFeria

// The kiosk: the fair catalogue and the customer's cart. The title bar carries the filter toggle
// and the operator's tools.
AppPage {
    id: page

    required property KioskoFeriaScreen screen

    titleText: screen.title

    actions: [
        FiltersButton {
            screen: page.screen
        },
        IconButton {
            objectName: "logoutButton"
            iconName: "logout"
            tooltip: "Cerrar Sesión"
            onClicked: page.screen.logout()
        }
    ]

    extension: FeriaCatalogueBand {
        width: parent.width
        screen: page.screen
    }

    FeriaCatalogueBody {
        anchors.fill: parent
        screen: page.screen
    }
}

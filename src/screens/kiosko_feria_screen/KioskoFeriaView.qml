import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.KioskoFeria
import Restaurante.ProductsFeria

// The kiosk: the fair catalogue and the customer's cart. The title bar carries the filter toggle
// and the operator's tools: the comanda QR import, the pick-up notifications and the menu.
AppPage {
    id: page

    required property KioskoFeriaScreen screen

    titleText: screen.title

    actions: [
        FiltersButton {
            screen: page.screen
        },
        IconButton {
            objectName: "scanButton"
            iconName: "qr_code_scanner"
            tooltip: "Escanear Comanda"
            onClicked: page.screen.scanAndLoadOrder()
        },
        IconButton {
            objectName: "notifyButton"
            iconName: "campaign"
            tooltip: "Notificar Clientes de Feria"
            onClicked: page.screen.showFeriaNotificationCenter()
        },
        IconButton {
            objectName: "menuButton"
            iconName: "more_vert"
            onClicked: kioskMenu.openUnder(this)
        }
    ]

    extension: FeriaCatalogueBand {
        width: parent.width
        screen: page.screen
    }

    // In the window's overlay, so it takes the window's colours rather than the title bar's.
    ActionMenu {
        id: kioskMenu

        objectName: "kioskMenu"
        parent: Overlay.overlay
        entries: page.screen.menuEntries
        onChosen: action => page.screen.chooseMenuAction(action)
    }

    FeriaCatalogueBody {
        anchors.fill: parent
        screen: page.screen
    }
}

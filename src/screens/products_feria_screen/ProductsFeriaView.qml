import QtQuick
import QtQuick.Controls
import Restaurante
import Restaurante.ProductsFeria

// The fair catalogue of a table chosen on the floor: the filter toggle and a menu with
// "Reconectar" in the title bar, the catalogue and the cart.
AppPage {
    id: page

    required property ProductsFeriaScreen screen

    titleText: screen.title
    showBack: true
    onBackClicked: screen.back()

    actions: [
        FiltersButton {
            screen: page.screen
        },
        IconButton {
            objectName: "menuButton"
            iconName: "more_vert"
            onClicked: {
                const corner = mapToItem(menu.parent, width, height);
                menu.x = corner.x - menu.width;
                menu.y = corner.y;
                menu.open();
            }
        }
    ]

    extension: FeriaCatalogueBand {
        width: parent.width
        screen: page.screen
    }

    // In the window's overlay, so it takes the window's colours rather than the title bar's.
    Menu {
        id: menu

        parent: Overlay.overlay

        MenuItem {
            objectName: "menu:Reconectar"
            text: "Reconectar"
            onTriggered: page.screen.reconnect()
        }
    }

    FeriaCatalogueBody {
        anchors.fill: parent
        screen: page.screen
    }
}

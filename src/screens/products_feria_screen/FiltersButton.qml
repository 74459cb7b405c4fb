import QtQuick
import Restaurante
import Restaurante.ProductsFeria

// The title bar's filter toggle of a fair catalogue.
IconButton {
    id: button

    required property FeriaCatalogueScreen screen

    objectName: "filtersButton"
    iconName: screen.filtersVisible ? "filter_list_off" : "filter_list"
    tooltip: screen.filtersVisible ? "Ocultar filtros" : "Mostrar filtros"
    onClicked: screen.toggleFilters()
}

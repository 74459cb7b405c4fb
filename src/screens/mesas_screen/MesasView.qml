import QtQuick
import Restaurante

AppPage {
    required property MesasScreen screen

    titleText: screen.title
}

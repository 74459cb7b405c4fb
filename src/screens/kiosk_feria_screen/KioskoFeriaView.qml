import QtQuick
import Restaurante

AppPage {
    required property KioskoFeriaScreen screen

    titleText: screen.title
}

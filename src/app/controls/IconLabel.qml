import Restaurante

// A Material Icons glyph by its ligature name ("wifi", "person").
TextLabel {
    property string iconName
    property int size: Theme.iconM

    text: iconName
    font.family: Theme.iconFontFamily
    font.pixelSize: size
}

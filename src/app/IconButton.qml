import QtQuick
import QtQuick.Controls
import Restaurante

// A tool button showing a Material Icons glyph by its ligature name ("settings", "logout").
ToolButton {
    property string iconName

    text: iconName
    font.family: Theme.iconFontFamily
    font.pixelSize: 24
    font.capitalization: Font.MixedCase
}

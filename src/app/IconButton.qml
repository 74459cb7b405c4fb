import QtQuick
import QtQuick.Controls
import Restaurante

// A tool button showing a Material Icons glyph by its ligature name ("settings", "logout"),
// with an optional tooltip.
ToolButton {
    property string iconName
    property string tooltip

    text: iconName
    font.family: Theme.iconFontFamily
    font.pixelSize: 24
    font.capitalization: Font.MixedCase
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
}

import QtQuick
import QtQuick.Controls
import Restaurante

// A tool button showing a Material Icons glyph by its ligature name ("settings", "logout"),
// with an optional tooltip.
ToolButton {
    property string iconName
    property string tooltip

    implicitWidth: Math.max(Theme.touchTarget, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(Theme.touchTarget, implicitContentHeight + topPadding + bottomPadding)
    text: iconName
    font.family: Theme.iconFontFamily
    font.pixelSize: Theme.iconM
    font.capitalization: Font.MixedCase
    ToolTip.visible: tooltip !== "" && hovered
    ToolTip.text: tooltip
}

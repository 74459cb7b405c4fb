#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The single light theme. Colours live here once: QML reads them through this singleton and
// the C++ logic uses the same constants for notices, cards and alerts. The sizes below are the
// views' only source of spacing, radii, font and icon sizes.
namespace palette {
inline const QColor primary{0x2E, 0x3A, 0x59};    // app bars, icons, outlines
inline const QColor accent{0x4C, 0xAF, 0x50};     // main buttons, focused fields
inline const QColor background{0xF5, 0xF6, 0xFA}; // page background
// Outcome colours, dark enough for white text (4.5:1) except the orange, which takes dark text.
inline const QColor success{0x2E, 0x7D, 0x32};
inline const QColor failure{0xD3, 0x2F, 0x2F};
inline const QColor warning{0xFF, 0x98, 0x00};
inline const QColor information{0x19, 0x76, 0xD2};
inline const QColor darkText{0x21, 0x21, 0x21};

// Material shades used by the table floor: table states, alerts, connection status.
inline const QColor orange800{0xEF, 0x6C, 0x00};
inline const QColor teal600{0x00, 0x89, 0x7B};
inline const QColor amber700{0xFF, 0xA0, 0x00};
inline const QColor indigo700{0x30, 0x3F, 0x9F};
inline const QColor purple800{0x6A, 0x1B, 0x9A};
inline const QColor purple400{0xAB, 0x47, 0xBC};
inline const QColor cyan700{0x00, 0x97, 0xA7};
inline const QColor blue800{0x15, 0x65, 0xC0};
inline const QColor blue900{0x0D, 0x47, 0xA1};
inline const QColor brown800{0x4E, 0x34, 0x2E};
inline const QColor pink700{0xC2, 0x18, 0x5B};
inline const QColor pink400{0xEC, 0x40, 0x7A};
inline const QColor red700{0xD3, 0x2F, 0x2F};
inline const QColor green600{0x43, 0xA0, 0x47};
inline const QColor blueAccent{0x44, 0x8A, 0xFF};
inline const QColor grey100{0xF5, 0xF5, 0xF5};
inline const QColor grey200{0xEE, 0xEE, 0xEE};
inline const QColor grey300{0xE0, 0xE0, 0xE0};
inline const QColor grey400{0xBD, 0xBD, 0xBD};
inline const QColor grey500{0x9E, 0x9E, 0x9E};
inline const QColor grey600{0x75, 0x75, 0x75};
inline const QColor grey700{0x61, 0x61, 0x61};
inline const QColor grey800{0x42, 0x42, 0x42};

// The WCAG contrast ratio of two opaque colours, from 1 (same) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// White where it reads at 4.5:1 on `background`, else dark text.
QColor readableTextOn(const QColor &background);
} // namespace palette

class Theme : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor primary MEMBER _primary CONSTANT)
    Q_PROPERTY(QColor accent MEMBER _accent CONSTANT)
    Q_PROPERTY(QColor background MEMBER _background CONSTANT)
    Q_PROPERTY(QColor success MEMBER _success CONSTANT)
    Q_PROPERTY(QColor failure MEMBER _failure CONSTANT)
    Q_PROPERTY(QColor warning MEMBER _warning CONSTANT)
    Q_PROPERTY(QColor information MEMBER _information CONSTANT)
    Q_PROPERTY(QColor blueAccent MEMBER _blueAccent CONSTANT)
    Q_PROPERTY(QColor grey100 MEMBER _grey100 CONSTANT)
    Q_PROPERTY(QColor grey200 MEMBER _grey200 CONSTANT)
    Q_PROPERTY(QColor grey300 MEMBER _grey300 CONSTANT)
    Q_PROPERTY(QColor grey400 MEMBER _grey400 CONSTANT)
    Q_PROPERTY(QColor grey500 MEMBER _grey500 CONSTANT)
    Q_PROPERTY(QColor grey600 MEMBER _grey600 CONSTANT)
    Q_PROPERTY(QColor grey700 MEMBER _grey700 CONSTANT)
    Q_PROPERTY(QColor grey800 MEMBER _grey800 CONSTANT)
    Q_PROPERTY(QString fontFamily MEMBER _fontFamily CONSTANT)
    Q_PROPERTY(QString iconFontFamily MEMBER _iconFontFamily CONSTANT)

    // Spacing: gaps and margins.
    Q_PROPERTY(int spacingXxs MEMBER _spacingXxs CONSTANT)
    Q_PROPERTY(int spacingXs MEMBER _spacingXs CONSTANT)
    Q_PROPERTY(int spacingIconText MEMBER _spacingIconText CONSTANT)
    Q_PROPERTY(int spacingS MEMBER _spacingS CONSTANT)
    Q_PROPERTY(int spacingM MEMBER _spacingM CONSTANT)
    Q_PROPERTY(int spacingL MEMBER _spacingL CONSTANT)
    Q_PROPERTY(int spacingXl MEMBER _spacingXl CONSTANT)
    // Corner radii: cards, and the larger placeholders standing in for them while loading.
    Q_PROPERTY(int radiusM MEMBER _radiusM CONSTANT)
    Q_PROPERTY(int radiusL MEMBER _radiusL CONSTANT)
    // Font pixel sizes. Body text keeps the style's own size.
    Q_PROPERTY(int fontOverline MEMBER _fontOverline CONSTANT)
    Q_PROPERTY(int fontCaption MEMBER _fontCaption CONSTANT)
    Q_PROPERTY(int fontBodyLarge MEMBER _fontBodyLarge CONSTANT)
    Q_PROPERTY(int fontSubtitle MEMBER _fontSubtitle CONSTANT)
    Q_PROPERTY(int fontTitle MEMBER _fontTitle CONSTANT)
    Q_PROPERTY(int fontTitleLarge MEMBER _fontTitleLarge CONSTANT)
    Q_PROPERTY(int fontHeadline MEMBER _fontHeadline CONSTANT)
    // Icon pixel sizes: iconM is a tool button's, iconRow leads a notice or a list row, iconMark
    // is a mark beside a card's state icon (iconL), iconXl heads an empty or error panel.
    Q_PROPERTY(int iconXxs MEMBER _iconXxs CONSTANT)
    Q_PROPERTY(int iconXs MEMBER _iconXs CONSTANT)
    Q_PROPERTY(int iconS MEMBER _iconS CONSTANT)
    Q_PROPERTY(int iconSm MEMBER _iconSm CONSTANT)
    Q_PROPERTY(int iconMark MEMBER _iconMark CONSTANT)
    Q_PROPERTY(int iconRow MEMBER _iconRow CONSTANT)
    Q_PROPERTY(int iconM MEMBER _iconM CONSTANT)
    Q_PROPERTY(int iconL MEMBER _iconL CONSTANT)
    Q_PROPERTY(int iconXl MEMBER _iconXl CONSTANT)
    // The smallest thing a finger is asked to hit.
    Q_PROPERTY(int touchTarget MEMBER _touchTarget CONSTANT)
    // A title bar, and one with a subtitle line under the title.
    Q_PROPERTY(int barHeight MEMBER _barHeight CONSTANT)
    Q_PROPERTY(int barHeightTwoLines MEMBER _barHeightTwoLines CONSTANT)
    // The widest a centred column of text or a form grows.
    Q_PROPERTY(int readableWidth MEMBER _readableWidth CONSTANT)

public:
    using QObject::QObject;

private:
    QColor _primary = palette::primary;
    QColor _accent = palette::accent;
    QColor _background = palette::background;
    QColor _success = palette::success;
    QColor _failure = palette::failure;
    QColor _warning = palette::warning;
    QColor _information = palette::information;
    QColor _blueAccent = palette::blueAccent;
    QColor _grey100 = palette::grey100;
    QColor _grey200 = palette::grey200;
    QColor _grey300 = palette::grey300;
    QColor _grey400 = palette::grey400;
    QColor _grey500 = palette::grey500;
    QColor _grey600 = palette::grey600;
    QColor _grey700 = palette::grey700;
    QColor _grey800 = palette::grey800;
    QString _fontFamily = QStringLiteral("Roboto");
    QString _iconFontFamily = QStringLiteral("Material Icons");

    int _spacingXxs = 2;
    int _spacingXs = 4;
    int _spacingIconText = 6;
    int _spacingS = 8;
    int _spacingM = 12;
    int _spacingL = 16;
    int _spacingXl = 24;
    int _radiusM = 16;
    int _radiusL = 24;
    int _fontOverline = 10;
    int _fontCaption = 12;
    int _fontBodyLarge = 15;
    int _fontSubtitle = 16;
    int _fontTitle = 18;
    int _fontTitleLarge = 20;
    int _fontHeadline = 24;
    int _iconXxs = 12;
    int _iconXs = 14;
    int _iconS = 16;
    int _iconSm = 18;
    int _iconMark = 20;
    int _iconRow = 22;
    int _iconM = 24;
    int _iconL = 28;
    int _iconXl = 60;
    int _touchTarget = 48;
    int _barHeight = 48;
    int _barHeightTwoLines = 56;
    int _readableWidth = 480;
};

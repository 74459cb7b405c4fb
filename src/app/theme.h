#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The single light theme. Colours live here once: QML reads them through this singleton and
// the C++ logic uses the same constants for notices, cards and alerts.
namespace palette {
inline const QColor primary{0x2E, 0x3A, 0x59};    // app bars, icons, outlines
inline const QColor accent{0x4C, 0xAF, 0x50};     // main buttons, focused fields
inline const QColor background{0xF5, 0xF6, 0xFA}; // page background
inline const QColor success{0x4C, 0xAF, 0x50};
inline const QColor failure{0xF4, 0x43, 0x36};
inline const QColor warning{0xFF, 0x98, 0x00};
inline const QColor information{0x21, 0x96, 0xF3};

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
};

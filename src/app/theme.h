#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The single light theme. Colours live here once: QML reads them through this singleton and
// the C++ logic uses the same constants for notices.
namespace palette {
inline const QColor primary{0x2E, 0x3A, 0x59};    // app bars, icons, outlines
inline const QColor accent{0x4C, 0xAF, 0x50};     // main buttons, focused fields
inline const QColor background{0xF5, 0xF6, 0xFA}; // page background
inline const QColor success{0x4C, 0xAF, 0x50};
inline const QColor failure{0xF4, 0x43, 0x36};
inline const QColor warning{0xFF, 0x98, 0x00};
inline const QColor information{0x21, 0x96, 0xF3};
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
    QString _fontFamily = QStringLiteral("Roboto");
    QString _iconFontFamily = QStringLiteral("Material Icons");
};

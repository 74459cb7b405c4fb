#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// One row of a screen's action menu (ActionMenu.qml): an entry, or a divider. `action` is the
// screen's own enum value, which the menu hands back when the entry is chosen.
struct MenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(menuEntry)
    Q_PROPERTY(bool divider READ isDivider CONSTANT)
    Q_PROPERTY(int action MEMBER action CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    static constexpr int noAction = -1;

    int action = noAction;
    QString text;
    QString icon; // Material Icons ligature
    QColor color; // invalid: the menu's own colour

    bool isDivider() const { return action == noAction; }

    template<typename Action>
    static MenuEntry of(Action action, const char *text, const char *icon, QColor color = {}) {
        return {int(action), QString::fromUtf8(text), QString::fromLatin1(icon), color};
    }
    static MenuEntry divider() { return {}; }
};

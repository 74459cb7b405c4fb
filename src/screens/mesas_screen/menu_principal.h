#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The floor's main menu choices, in menu order.
enum class MenuPrincipalAcciones {
    enlazarMesas,
    liberarMesas,
    calendario,
    comandas,
    listaEspera,
    actualizar,
    reconectar,
    liberarQr,
    editarPerfil,
    cerrarSesion,
};

// One row of the menu: an entry, or a divider when it has no action.
struct MenuEntry {
    Q_GADGET
    QML_VALUE_TYPE(menuEntry)
    Q_PROPERTY(bool divider READ isDivider CONSTANT)
    Q_PROPERTY(int action READ actionIndex CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    std::optional<MenuPrincipalAcciones> action;
    QString text;
    QString icon; // Material Icons ligature
    QColor color; // invalid: the menu's own colour

    bool isDivider() const { return !action; }
    int actionIndex() const { return action ? int(*action) : -1; }
};

const QList<MenuEntry> &menuPrincipalEntries();

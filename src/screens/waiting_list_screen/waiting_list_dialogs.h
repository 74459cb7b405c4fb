#pragma once

#include "screens/waiting_list_screen/waiting_list_screen.h"

#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The guest as typed in the add dialog. Fields are text, checked when "Añadir" is pressed.
struct AddGuestAnswer {
    Q_GADGET
    QML_VALUE_TYPE(addGuestAnswer)
    Q_PROPERTY(QString nombre MEMBER nombre)
    Q_PROPERTY(QString cantidad MEMBER cantidad)
    Q_PROPERTY(QString telefono MEMBER telefono)

public:
    QString nombre;
    QString cantidad;
    QString telefono;

    // What the form shows under a field: "Campo requerido" when it is empty. A name of spaces
    // is a name as typed.
    Q_INVOKABLE QString nombreProblem() const;
    Q_INVOKABLE QString cantidadProblem() const;
    bool fieldsFilled() const { return nombreProblem().isEmpty() && cantidadProblem().isEmpty(); }
};

// The party size typed, when it is a whole number of people; otherwise why not.
struct PartySize {
    std::optional<int> value;
    QString problem;
};
PartySize partySize(const QString &cantidad);

// The add dialog. It reads the screen to keep "Añadir" disabled while the insert runs.
struct AddGuestRequest {
    Q_GADGET
    QML_VALUE_TYPE(addGuestRequest)
    Q_PROPERTY(WaitingListScreen *screen MEMBER screen CONSTANT)

public:
    using Answer = AddGuestAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/WaitingList/AddGuestDialog.qml"));
    }

    WaitingListScreen *screen = nullptr;
};

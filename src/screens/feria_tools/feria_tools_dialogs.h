#pragma once

#include "screens/feria_tools/feria_table_model.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The fair tools' dialogs: their requests and answers (see app/dialog_requests.h).

// A wait the user cannot dismiss, while a list loads; it never answers.
struct ProgressRequest {
    Q_GADGET
    QML_VALUE_TYPE(progressRequest)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    using Answer = bool;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/FeriaTools/ProgressDialog.qml"));
    }

    QString message;
};

// What the user asked of a row of a fair tool dialog, with the row as it was shown: the
// action is done for that customer, not for whoever the table carries by then.
struct FeriaTableAction {
    Q_GADGET
    QML_VALUE_TYPE(feriaTableAction)
    Q_PROPERTY(int action MEMBER action)
    Q_PROPERTY(QString mesapvn MEMBER mesapvn)
    Q_PROPERTY(QString nombre MEMBER nombre)
    Q_PROPERTY(QString telefono MEMBER telefono)

public:
    int action = FeriaTableModel::Recargar; // a FeriaTableModel::Action
    QString mesapvn;
    QString nombre;
    QString telefono;

    ClienteFeria cliente() const { return {mesapvn, nombre, telefono}; }
};

// "Notificar Clientes de Feria": the waiting customers; stays open while the user notifies,
// marks orders as picked up and reloads.
struct NotificationCenterRequest {
    Q_GADGET
    QML_VALUE_TYPE(notificationCenterRequest)
    Q_PROPERTY(FeriaTableModel *rows MEMBER rows CONSTANT)

public:
    using Answer = FeriaTableAction;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/FeriaTools/NotificationCenterDialog.qml"));
    }

    FeriaTableModel *rows = nullptr;
};

// "Mesas de Feria Ocupadas": the occupied fair tables; stays open while the user frees them.
struct OccupiedTablesRequest {
    Q_GADGET
    QML_VALUE_TYPE(occupiedTablesRequest)
    Q_PROPERTY(FeriaTableModel *rows MEMBER rows CONSTANT)

public:
    using Answer = FeriaTableAction;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/FeriaTools/OccupiedTablesDialog.qml"));
    }

    FeriaTableModel *rows = nullptr;
};

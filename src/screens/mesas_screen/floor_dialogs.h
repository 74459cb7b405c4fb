#pragma once

#include "app/table_choice.h"
#include "app/view_list.h"
#include "screens/mesas_screen/alert_list_model.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The floor's own dialogs: their requests and answers (see app/dialog_requests.h).

// Check several tables: a message, then one check box per table.
struct SelectTablesRequest {
    Q_GADGET
    QML_VALUE_TYPE(selectTablesRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QVariantList tables READ tablesForView CONSTANT)

public:
    using Answer = QStringList; // the checked codes, in list order
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Mesas/SelectTablesDialog.qml"));
    }

    QString title;
    QString message;
    QList<TableOption> tables;

    QVariantList tablesForView() const { return viewList(tables); }
};

// The staff member's own data as the profile dialog saves it.
struct ProfileAnswer {
    Q_GADGET
    QML_VALUE_TYPE(profileAnswer)
    Q_PROPERTY(QString nombre MEMBER nombre)
    Q_PROPERTY(QString telefono MEMBER telefono)
    Q_PROPERTY(QString ubicacion MEMBER ubicacion)

public:
    QString nombre;
    QString telefono;
    QString ubicacion;
};

// The profile dialog: the current data and the locations to choose from.
struct ProfileRequest {
    Q_GADGET
    QML_VALUE_TYPE(profileRequest)
    Q_PROPERTY(ProfileAnswer current MEMBER current CONSTANT)
    Q_PROPERTY(QStringList ubicaciones MEMBER ubicaciones CONSTANT)
    Q_PROPERTY(int currentIndex READ currentIndex CONSTANT)

public:
    using Answer = ProfileAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Mesas/ProfileDialog.qml"));
    }

    ProfileAnswer current;
    QStringList ubicaciones;

    // The current location among the choices.
    int currentIndex() const { return int(ubicaciones.indexOf(current.ubicacion)); }
};

// The customer of a delivery table, each field required.
struct DeliveryInfoAnswer {
    Q_GADGET
    QML_VALUE_TYPE(deliveryInfoAnswer)
    Q_PROPERTY(QString nombre MEMBER nombre)
    Q_PROPERTY(QString direccion MEMBER direccion)
    Q_PROPERTY(QString telefono MEMBER telefono)

public:
    QString nombre;
    QString direccion;
    QString telefono;
};

struct DeliveryInfoRequest {
    Q_GADGET
    QML_VALUE_TYPE(deliveryInfoRequest)

public:
    using Answer = DeliveryInfoAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Mesas/DeliveryInfoDialog.qml"));
    }
};

// What the user did with one alert of the alert center.
struct AlertAction {
    Q_GADGET
    QML_VALUE_TYPE(alertAction)
    Q_PROPERTY(QString mesapvn MEMBER mesapvn)
    Q_PROPERTY(bool openTable MEMBER openTable)

public:
    QString mesapvn;
    bool openTable = false; // "Ir a Mesa"; otherwise "Descartar Alerta"
};

// The alert center: the alerts stay listed while the user discards them one by one.
struct AlertCenterRequest {
    Q_GADGET
    QML_VALUE_TYPE(alertCenterRequest)
    Q_PROPERTY(AlertListModel *alerts MEMBER alerts CONSTANT)

public:
    using Answer = AlertAction;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Mesas/AlertCenterDialog.qml"));
    }

    AlertListModel *alerts = nullptr;
};

#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The order screen's own dialogs: their requests and answers (see app/dialog_requests.h). Its
// units are asked for with the split screen's quantity dialog.

// How long ago a line was ordered; "Cerrar" closes it.
struct LineTimeRequest {
    Q_GADGET
    QML_VALUE_TYPE(lineTimeRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString registeredAt MEMBER registeredAt CONSTANT)

public:
    using Answer = bool;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Order/LineTimeDialog.qml"));
    }

    QString title;
    QString message;
    QString registeredAt;
};

// The order's observation, edited; answers the text as typed. It stays open while saving
// fails.
struct ObservationRequest {
    Q_GADGET
    QML_VALUE_TYPE(observationRequest)
    Q_PROPERTY(QString observation MEMBER observation CONSTANT)

public:
    using Answer = QString;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Order/ObservationDialog.qml"));
    }

    QString observation;
};

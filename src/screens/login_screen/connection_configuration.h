#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The connection settings as the manual configuration dialog shows and saves them.
struct ConnectionFields {
    Q_GADGET
    QML_VALUE_TYPE(connectionFields)
    Q_PROPERTY(QString host MEMBER host)
    Q_PROPERTY(QString port MEMBER port)
    Q_PROPERTY(QString user MEMBER user)
    Q_PROPERTY(QString password MEMBER password)
    Q_PROPERTY(QString database MEMBER database)
    Q_PROPERTY(QString serie MEMBER serie)

public:
    QString host;
    QString port; // as typed
    QString user;
    QString password;
    QString database;
    QString serie;
};

// The manual configuration dialog; answers the fields as typed.
struct ManualConfigRequest {
    Q_GADGET
    QML_VALUE_TYPE(manualConfigRequest)
    Q_PROPERTY(ConnectionFields current MEMBER current CONSTANT)

public:
    using Answer = ConnectionFields;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Login/ManualConfigDialog.qml"));
    }

    ConnectionFields current;
};

// The configuration password prompt; answers the password typed.
struct ConfigAccessRequest {
    Q_GADGET
    QML_VALUE_TYPE(configAccessRequest)

public:
    using Answer = QString;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Login/ConfigAccessDialog.qml"));
    }
};

namespace connectionconfiguration {

// The fields pre-filled from the preference store and the credential store. Throws AppError
// when they cannot be read.
ConnectionFields load();

// Writes the fields as typed, except the port (a decimal integer, 3306 when it is not one), the
// host (one server or a list, each entry trimmed: hostlist::normalized) and the series (trimmed).
// Throws AppError before writing anything when the series is more than 4 letters or has anything
// but letters, the port is a number outside 1..65535 or the host list is not valid; and when a
// write fails.
void save(const ConnectionFields &fields);

} // namespace connectionconfiguration

#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The two thresholds as typed: a field that is no whole number keeps its threshold.
struct AlertSettingsAnswer {
    Q_GADGET
    QML_VALUE_TYPE(alertSettingsAnswer)
    Q_PROPERTY(QString first MEMBER first)
    Q_PROPERTY(QString second MEMBER second)

public:
    QString first;
    QString second;
};

// "Configuración de Alertas", filled with the current thresholds in minutes.
struct AlertSettingsRequest {
    Q_GADGET
    QML_VALUE_TYPE(alertSettingsRequest)
    Q_PROPERTY(int first MEMBER first CONSTANT)
    Q_PROPERTY(int second MEMBER second CONSTANT)

public:
    using Answer = AlertSettingsAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Comandas/AlertSettingsDialog.qml"));
    }

    int first = 0;
    int second = 0;
};

#pragma once

#include "screens/mesas_screen/alert_message.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

// The alert center's own copy of the alerts: later polls do not change it, discarding a
// table's alert takes that table's rows away.
class AlertListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the alert center")

public:
    enum Role { MesapvnRole = Qt::UserRole + 1, MessageRole, DetectedRole, IconRole, ColorRole };

    explicit AlertListModel(QList<AlertMessage> alerts, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AlertMessage> &alerts() const { return _alerts; }
    // Removes every alert of the table, whatever its type.
    void removeMesa(const QString &mesapvn);
    // Follows the floor while the center is open: alerts no longer pending (discarded on
    // another device) leave, new ones are added at the end; the others keep their rows.
    void follow(const QList<AlertMessage> &pending);

private:
    QList<AlertMessage> _alerts;
};

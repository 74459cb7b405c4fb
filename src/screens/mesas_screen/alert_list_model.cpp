/*
 * Exposes a private list of alerts to QML as a flat list model with five roles. removeMesa and
 * follow change that list one row at a time, with begin/end notifications around each change, so a
 * view keeps the rows that stay. Matching uses AlertMessage equality (table and type), so an alert
 * found again by a later poll keeps its original text and time.
 */
#include "screens/mesas_screen/alert_list_model.h"

AlertListModel::AlertListModel(QList<AlertMessage> alerts, QObject *parent)
    : QAbstractListModel(parent)
    , _alerts(std::move(alerts)) {}

// The list is flat: a valid parent would mean child rows, and there are none.
int AlertListModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_alerts.size());
}

QVariant AlertListModel::data(const QModelIndex &index, int role) const {
    // Rejects invalid and out-of-range indexes before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const AlertMessage &alert = _alerts.at(index.row());
    switch (role) {
    case MesapvnRole:
        return alert.mesapvn;
    case MessageRole:
        return alert.message;
    case DetectedRole:
        // For example, an alert stamped at 14:05 shows "Detectado: 14:05".
        return QStringLiteral("Detectado: ") + alert.timestamp.toString(QStringLiteral("HH:mm"));
    case IconRole:
        return alertStyle(alert.alertType).icon;
    case ColorRole:
        return alertStyle(alert.alertType).color;
    default:
        return {};
    }
}

// These are the role names QML delegates use; ColorRole is exposed as "iconColor".
QHash<int, QByteArray> AlertListModel::roleNames() const {
    return {{MesapvnRole, "mesapvn"},
            {MessageRole, "message"},
            {DetectedRole, "detected"},
            {IconRole, "icon"},
            {ColorRole, "iconColor"}};
}

void AlertListModel::removeMesa(const QString &mesapvn) {
    // Walks backwards so that removing a row does not shift rows not yet visited. Each row is
    // removed with its own notification, so rows that are not next to each other are fine.
    for (qsizetype row = _alerts.size() - 1; row >= 0; --row) {
        if (_alerts.at(row).mesapvn != mesapvn)
            continue;
        beginRemoveRows({}, int(row), int(row));
        _alerts.removeAt(row);
        endRemoveRows();
    }
}

void AlertListModel::follow(const QList<AlertMessage> &pending) {
    // First pass: drops every row whose table and type are no longer pending.
    for (qsizetype row = _alerts.size() - 1; row >= 0; --row) {
        if (pending.contains(_alerts.at(row)))
            continue;
        beginRemoveRows({}, int(row), int(row));
        _alerts.removeAt(row);
        endRemoveRows();
    }
    // Second pass: appends pending alerts not yet listed, in pending order. For example, rows
    // [A/2, B/3] with pending [B/3, C/2] become [B/3, C/2].
    for (const AlertMessage &alert : pending) {
        if (_alerts.contains(alert))
            continue;
        beginInsertRows({}, int(_alerts.size()), int(_alerts.size()));
        _alerts.append(alert);
        endInsertRows();
    }
}

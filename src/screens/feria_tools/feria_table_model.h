#pragma once

#include "models/cliente_feria.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The rows of an open fair tool dialog, one fair table each: the waiting customers of the
// notification center, or the occupied fair tables (the guest's name, no phone). A row's
// actions that are running are kept by table code, so its buttons wait while they run and a
// reload does not lose them.
class FeriaTableModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the fair tools")
    Q_PROPERTY(bool reloading READ reloading NOTIFY reloadingChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // What the dialog says above its rows after an action went wrong; empty for nothing.
    Q_PROPERTY(QString problem READ problem NOTIFY problemChanged)

public:
    enum Role { MesapvnRole = Qt::UserRole + 1, NombreRole, TelefonoRole, SendingRole, BusyRole };
    // What the user asks of a row (or of the whole list, Recargar).
    enum Action { Notificar, Entregar, Liberar, Recargar };
    Q_ENUM(Action)

    explicit FeriaTableModel(QList<ClienteFeria> rows, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<ClienteFeria> &rows() const { return _rows; }
    int count() const { return int(_rows.size()); }
    // A reload's list in place of the old one.
    void setRows(QList<ClienteFeria> rows);
    void removeMesa(const QString &mesapvn);

    // A message to the table's customer is on its way.
    bool isSending(const QString &mesapvn) const { return _sending.contains(mesapvn); }
    void setSending(const QString &mesapvn, bool sending);
    // The table's pick-up or release is being confirmed or written.
    bool isBusy(const QString &mesapvn) const { return _busy.contains(mesapvn); }
    void setBusy(const QString &mesapvn, bool busy);

    bool reloading() const { return _reloading; }
    void setReloading(bool reloading);
    QString problem() const { return _problem; }
    void setProblem(const QString &problem);

signals:
    void reloadingChanged();
    void countChanged();
    void problemChanged();

private:
    void _changed(const QString &mesapvn, int role);

    QList<ClienteFeria> _rows;
    QSet<QString> _sending;
    QSet<QString> _busy;
    bool _reloading = false;
    QString _problem;
};

/*
 * A list model that shows fair-table customers to QML, one row per ClienteFeria, with each field
 * under its own role. The in-progress marks for sending and busy live in sets keyed by table code,
 * not by row position. Because of that, replacing or removing rows leaves the marks in place, and
 * _changed repaints every row that carries a changed code. The reloading and problem properties
 * notify only when their value actually changes.
 */
#include "screens/feria_tools/feria_table_model.h"

FeriaTableModel::FeriaTableModel(QList<ClienteFeria> rows, QObject *parent)
    : QAbstractListModel(parent)
    , _rows(std::move(rows)) {}

int FeriaTableModel::rowCount(const QModelIndex &parent) const {
    // The list is flat, so a valid parent, meaning a child of some row, has no rows.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant FeriaTableModel::data(const QModelIndex &index, int role) const {
    // Indexes from another model or past the end of the list give an empty QVariant instead of
    // reaching _rows.at.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const ClienteFeria &row = _rows.at(index.row());
    switch (role) {
    case MesapvnRole:
        return row.mesapvn;
    case NombreRole:
        return row.nombre;
    case TelefonoRole:
        return row.telefono;
    case SendingRole:
        // These two roles are read from the code sets rather than from the row itself, so after
        // setRows a row with the same code comes back still marked.
        return _sending.contains(row.mesapvn);
    case BusyRole:
        return _busy.contains(row.mesapvn);
    default:
        return {};
    }
}

QHash<int, QByteArray> FeriaTableModel::roleNames() const {
    return {{MesapvnRole, "mesapvn"},
            {NombreRole, "nombre"},
            {TelefonoRole, "telefono"},
            {SendingRole, "sending"},
            {BusyRole, "busy"}};
}

void FeriaTableModel::setRows(QList<ClienteFeria> rows) {
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

void FeriaTableModel::removeMesa(const QString &mesapvn) {
    // The loop walks backwards so a removal does not shift rows that have not been checked yet.
    // Every row with the code is removed, not just the first, and countChanged fires once per
    // removed row.
    for (qsizetype row = _rows.size() - 1; row >= 0; --row) {
        if (_rows.at(row).mesapvn != mesapvn)
            continue;
        beginRemoveRows({}, int(row), int(row));
        _rows.removeAt(row);
        endRemoveRows();
        emit countChanged();
    }
}

void FeriaTableModel::setSending(const QString &mesapvn, bool sending) {
    // When marking, this goes on only if the code is new; when unmarking, QSet::remove returns
    // true only if the code was there. Calling setSending("A", false) while A is unmarked
    // therefore emits nothing.
    if (sending ? !_sending.contains(mesapvn) : _sending.remove(mesapvn)) {
        if (sending)
            _sending.insert(mesapvn);
        _changed(mesapvn, SendingRole);
    }
}

void FeriaTableModel::setBusy(const QString &mesapvn, bool busy) {
    if (busy ? !_busy.contains(mesapvn) : _busy.remove(mesapvn)) {
        if (busy)
            _busy.insert(mesapvn);
        _changed(mesapvn, BusyRole);
    }
}

void FeriaTableModel::setReloading(bool reloading) {
    if (_reloading == reloading)
        return;
    _reloading = reloading;
    emit reloadingChanged();
}

void FeriaTableModel::setProblem(const QString &problem) {
    if (_problem == problem)
        return;
    _problem = problem;
    emit problemChanged();
}

// A code with no row emits nothing, but the set has already been updated, so a row reloaded later
// shows the mark.
void FeriaTableModel::_changed(const QString &mesapvn, int role) {
    for (qsizetype row = 0; row < _rows.size(); ++row)
        if (_rows.at(row).mesapvn == mesapvn)
            emit dataChanged(index(int(row)), index(int(row)), {role});
}

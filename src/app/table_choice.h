#pragma once

#include "app/view_list.h"
#include "models/mesa_pv.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Choosing one table in a dialog, as the floor's tools and the fair tools do.

// A table as the pickers list it: its code, and where it is so two rooms' tables are told apart.
struct TableOption {
    Q_GADGET
    QML_VALUE_TYPE(tableOption)
    Q_PROPERTY(QString code MEMBER code CONSTANT)
    Q_PROPERTY(QString ubicacion MEMBER ubicacion CONSTANT)

public:
    QString code;
    QString ubicacion; // empty when the table has none

    bool operator==(const TableOption &) const = default;
};

// The tables as options, in their order, each code once (a table with two active reservations
// comes twice from the floor's load).
QList<TableOption> tableOptions(const QList<MesaPv> &mesas);

// Pick one table: a message, then one row per table, each with `icon` when given.
struct SelectTableRequest {
    Q_GADGET
    QML_VALUE_TYPE(selectTableRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QVariantList tables READ tablesForView CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)

public:
    using Answer = QString; // the code
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/SelectTableDialog.qml"));
    }

    QString title;
    QString message;
    QList<TableOption> tables;
    QString icon; // Material Icons ligature; empty for none

    QVariantList tablesForView() const { return viewList(tables); }
};

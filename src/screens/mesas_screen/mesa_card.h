#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

struct MesaPv;

// A table's state as its card shows it. The first matching state decides: an alert hides
// every other state, a delivery or open table never shows as reserved, and a fair table shows
// as fair even when reserved.
struct MesaCardStyle {
    QString label;
    QColor color;
    QString icon; // Material Icons ligature
};

MesaCardStyle mesaCardStyle(const MesaPv &mesa);

// An active table pulses its status dot: occupied, delivery, open, reserved or fair.
bool isActiveMesa(const MesaPv &mesa);

// Everything one card draws, worked out from the table and the floor's state.
struct MesaCardData {
    Q_GADGET
    QML_VALUE_TYPE(mesaCard)
    Q_PROPERTY(QString mesapvn MEMBER mesapvn CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(bool showDot MEMBER showDot CONSTANT)
    Q_PROPERTY(bool active MEMBER active CONSTANT)
    Q_PROPERTY(QString linkedTables MEMBER linkedTables CONSTANT)
    Q_PROPERTY(bool linked MEMBER linked CONSTANT)
    Q_PROPERTY(bool hasDraft MEMBER hasDraft CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)
    Q_PROPERTY(QStringList detailLines MEMBER detailLines CONSTANT)

public:
    // The detail block under the code.
    static inline const QString waiter = QStringLiteral("waiter"); // the waiter or "No asignado"
    static inline const QString reservation = QStringLiteral("reservation"); // guest, size, date
    static inline const QString customer = QStringLiteral("customer");       // delivery customer

    QString mesapvn;
    QString label; // in capitals
    QColor color;
    QString icon;
    bool showDot = false; // every state but "Libre"
    bool active = false;
    QString linkedTables; // the hidden tables linked under this one, ", " between them
    bool linked = false;  // this table is linked under another
    bool hasDraft = false;
    QString detail = waiter;
    QStringList detailLines;

    bool operator==(const MesaCardData &) const = default;
};

MesaCardData mesaCardData(const MesaPv &mesa, const QHash<QString, QString> &draftCustomerNames,
                          const QHash<QString, QStringList> &linkedTablesByMain);

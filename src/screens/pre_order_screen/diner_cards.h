#pragma once

#include "app/view_list.h"
#include "models/person.h"
#include "screens/pre_order_screen/review_lines.h"

#include <QObject>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// One row of a diner card: a main line, or an extra indented under its main line.
struct ReviewRowData {
    Q_GADGET
    QML_VALUE_TYPE(reviewRow)
    Q_PROPERTY(int lineId MEMBER lineId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString notes MEMBER notes CONSTANT)
    Q_PROPERTY(int quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(bool priority MEMBER priority CONSTANT)
    Q_PROPERTY(bool extra MEMBER extra CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)

public:
    int lineId = 0;
    QString name;
    QString notes; // "Notas: …", empty when the line has none
    int quantity = 0;
    bool priority = false;
    bool extra = false;
    QString price; // the unit price with taxes

    bool operator==(const ReviewRowData &) const = default;
};

// The card of one diner with lines.
struct DinerCardData {
    Q_GADGET
    QML_VALUE_TYPE(dinerCard)
    Q_PROPERTY(QString personId MEMBER personId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString summary MEMBER summary CONSTANT)
    Q_PROPERTY(bool sending MEMBER sending CONSTANT)
    Q_PROPERTY(bool expanded MEMBER expanded CONSTANT)
    Q_PROPERTY(QVariantList rows READ rowsForView CONSTANT)

public:
    QString personId;
    QString name;
    QString summary; // "N ítems • Total: Bs X"
    bool sending = false;
    bool expanded = true;
    QList<ReviewRowData> rows;

    QVariantList rowsForView() const { return viewList(rows); }
    bool operator==(const DinerCardData &) const = default;
};

// One card per diner that has lines, in diner order; in each, every main line followed by its
// extras. Lines of no known diner are not shown.
QList<DinerCardData> dinerCards(const QList<ReviewLine> &lines, const QList<Person> &people,
                                const QSet<QString> &sending, const QSet<QString> &collapsed);

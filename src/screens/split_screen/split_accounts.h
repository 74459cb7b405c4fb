#pragma once

#include "app/view_list.h"
#include "models/account.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// How the split screen shows a table's accounts, and where it lays them out.

// One line of an account as its card lists it.
struct SplitLine {
    Q_GADGET
    QML_VALUE_TYPE(splitLine)
    Q_PROPERTY(int canven MEMBER canven CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString amount MEMBER amount CONSTANT)

public:
    int canven = 0;
    QString desart; // "Sin descripción" for a line without a name
    QString amount; // price × units, in bolivars

    bool operator==(const SplitLine &) const = default;
};

// One account's card.
struct AccountCard {
    Q_GADGET
    QML_VALUE_TYPE(accountCard)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(QString nombre MEMBER nombre CONSTANT)
    Q_PROPERTY(QString total MEMBER total CONSTANT)
    Q_PROPERTY(bool principal MEMBER principal CONSTANT)
    Q_PROPERTY(QVariantList lines READ linesForView CONSTANT)

public:
    int index = -1; // among the accounts as loaded
    QString nombre;
    QString total; // "Total: Bs 1.234,50"
    bool principal = false;
    QList<SplitLine> lines;

    QVariantList linesForView() const { return viewList(lines); }
    bool operator==(const AccountCard &) const = default;
};

AccountCard accountCard(const Account &account, int index, bool principal);

// The main account among the loaded ones: the first flagged main, else the first; -1 for none.
int mainAccountIndex(const QList<Account> &accounts);

// Above 750 of width the accounts stand in two panes, the main one at the left; up to it, one
// tab per account.
bool splitUsesTwoPanes(double width);

// Columns of the separate accounts' grid in a pane `width` wide: cards at most 400 wide, each
// followed by a gap of 8.
int splitGridColumns(double width);

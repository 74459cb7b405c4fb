#pragma once

#include "app/card_list_model.h"
#include "screens/comandas_screen/comanda_board.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// One line of a ticket as its row draws it.
struct ComandaLineCard {
    Q_GADGET
    QML_VALUE_TYPE(comandaLine)
    Q_PROPERTY(int itemId MEMBER itemId CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(int canven MEMBER canven CONSTANT)
    Q_PROPERTY(QString desser MEMBER desser CONSTANT)
    Q_PROPERTY(bool done MEMBER done CONSTANT)

public:
    int itemId = 0;
    QString desart;
    int canven = 0;
    QString desser;
    bool done = false;

    bool operator==(const ComandaLineCard &) const = default;
};

// Everything one ticket's card draws, worked out when the tickets were last read.
struct ComandaCardData {
    Q_GADGET
    QML_VALUE_TYPE(comandaCard)
    Q_PROPERTY(QString nrofave MEMBER nrofave CONSTANT)
    Q_PROPERTY(QString codcli MEMBER codcli CONSTANT)
    Q_PROPERTY(QString tiempo MEMBER tiempo CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor timeColor MEMBER timeColor CONSTANT)
    Q_PROPERTY(QVariantList lines READ linesForView CONSTANT)
    Q_PROPERTY(bool showToggles MEMBER showToggles CONSTANT)
    Q_PROPERTY(QString action MEMBER action CONSTANT)
    Q_PROPERTY(int nextStatus MEMBER nextStatus CONSTANT)
    Q_PROPERTY(bool busy MEMBER busy CONSTANT)

public:
    QString nrofave;
    QString codcli;
    QString tiempo; // "Hace 12 min"
    QColor accent;
    QColor timeColor;
    QList<ComandaLineCard> lines;
    bool showToggles = false; // a station is selected: its lines are marked done one by one
    QString action;           // "MARCHAR", "TERMINAR TODO" or none
    int nextStatus = 0;       // what the action sets
    bool busy = false;        // a change of this ticket is being written

    QVariantList linesForView() const;
    bool operator==(const ComandaCardData &) const = default;
};

// The card of `comanda` at `now`. Under a station it lists only that station's lines and has
// no whole-ticket action.
ComandaCardData comandaCard(const Comanda &comanda, const std::optional<QString> &ubicacion,
                            const AlertThresholds &thresholds, const QDateTime &now, bool busy);

// The tickets of one page of the kitchen display, oldest first.
class ComandaListModel : public CardListModel<ComandaCardData> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the kitchen display")

public:
    using CardListModel::CardListModel;
};

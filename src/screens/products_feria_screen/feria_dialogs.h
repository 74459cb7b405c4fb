#pragma once

#include "app/flavour_choice.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The fair screens' option and price dialog: its request and answer (see app/dialog_requests.h).

// What "Añadir" hands back: the quantity field as typed, the notes as typed and the price
// chosen, "Bs" or "USD".
struct PriceAnswer {
    Q_GADGET
    QML_VALUE_TYPE(priceAnswer)
    Q_PROPERTY(QString quantityText MEMBER quantityText)
    Q_PROPERTY(QString notes MEMBER notes)
    Q_PROPERTY(QString priceType MEMBER priceType)

public:
    QString quantityText;
    QString notes;
    QString priceType;
};

// One fair article to add: which of its prices applies, how many, notes and, for an article
// sold with flavours, its flavours. The dialog stays open while its answer cannot be taken.
struct PriceRequest {
    Q_GADGET
    QML_VALUE_TYPE(priceRequest)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString priceBs MEMBER priceBs CONSTANT)
    Q_PROPERTY(QString priceUsd MEMBER priceUsd CONSTANT)
    Q_PROPERTY(FlavourChoice *flavours MEMBER flavours CONSTANT)
    Q_PROPERTY(bool withFlavours MEMBER withFlavours CONSTANT)

public:
    using Answer = PriceAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/ProductsFeria/PriceDialog.qml"));
    }

    QString desart;
    QString priceBs;  // "Bs. 11,60"
    QString priceUsd; // empty when the article does not sell in dollars
    FlavourChoice *flavours = nullptr;
    bool withFlavours = false;
};

// The units the dialog's quantity text asks for: an empty or unreadable text counts as 1; none
// for 0, where "Añadir" does nothing.
std::optional<int> priceDialogQuantity(const QString &text);

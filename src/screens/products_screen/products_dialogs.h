#pragma once

#include "app/flavour_choice.h"
#include "app/product_pictures.h"
#include "app/view_list.h"
#include "screens/products_screen/cart_rules.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The catalogue's own dialogs: their requests and answers (see app/dialog_requests.h).

// What "Añadir al Carrito" hands back: the quantity typed (0 when the field is empty) and the
// free note as typed.
struct AddProductAnswer {
    Q_GADGET
    QML_VALUE_TYPE(addProductAnswer)
    Q_PROPERTY(int quantity MEMBER quantity)
    Q_PROPERTY(QString note MEMBER note)

public:
    int quantity = 0;
    QString note;
};

// One article to add with a quantity, a note and, for an article with a flavour group, its
// flavours. The dialog stays open while its answer cannot be taken.
struct AddProductRequest {
    Q_GADGET
    QML_VALUE_TYPE(addProductRequest)
    Q_PROPERTY(QString codart MEMBER codart CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString obsart MEMBER obsart CONSTANT)
    Q_PROPERTY(ProductPictures *pictures MEMBER pictures CONSTANT)
    Q_PROPERTY(FlavourChoice *flavours MEMBER flavours CONSTANT)
    Q_PROPERTY(bool withFlavours MEMBER withFlavours CONSTANT)

public:
    using Answer = AddProductAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Products/AddProductDialog.qml"));
    }

    QString codart;
    QString desart;
    QString obsart;
    ProductPictures *pictures = nullptr;
    FlavourChoice *flavours = nullptr;
    bool withFlavours = false; // the article has a flavour group
};

// The free note of a cart line.
struct NotesRequest {
    Q_GADGET
    QML_VALUE_TYPE(notesRequest)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString note MEMBER note CONSTANT)

public:
    using Answer = QString; // the note as typed
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Products/NotesDialog.qml"));
    }
    // The dialog for the item of a cart line, the waiter's or the fair's.
    template<typename Item>
    static NotesRequest of(const Item &item) {
        return {.desart = item.articulo.desart,
                .note = freeNoteOf(item.notes, item.selectedFlavors)};
    }
    // The item's notes once the dialog answered `note`: its flavours, then the note.
    template<typename Item>
    static QString notesWith(const Item &item, const QString &note) {
        return composeNotes(item.selectedFlavors, note.trimmed());
    }

    QString desart;
    QString note;
};

// The names of the diners who get separate accounts. Stays open while no name is given.
struct SeparateAccountsRequest {
    Q_GADGET
    QML_VALUE_TYPE(separateAccountsRequest)

public:
    using Answer = QStringList; // every row as typed, in order
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Products/SeparateAccountsDialog.qml"));
    }
};

// One best seller as its card shows it.
struct RecommendationCardData {
    Q_GADGET
    QML_VALUE_TYPE(recommendationCard)
    Q_PROPERTY(QString codart MEMBER codart CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString codlin MEMBER codlin CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)
    Q_PROPERTY(QString actionText MEMBER actionText CONSTANT)

public:
    QString codart;
    QString desart;
    QString codlin;
    QString price;
    QString actionText;
};

// The best sellers while the dialog shows them: a spinner until they arrive.
class BestSellers : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the catalogue")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariantList cards READ cardsForView NOTIFY changed)

public:
    using QObject::QObject;

    bool loading() const { return _loading; }
    QVariantList cardsForView() const { return viewList(_cards); }
    void setCards(QList<RecommendationCardData> cards) {
        _cards = std::move(cards);
        _loading = false;
        emit changed();
    }

signals:
    void changed();

private:
    bool _loading = true;
    QList<RecommendationCardData> _cards;
};

// The best sellers as a carousel; answers the code of the one to add.
struct RecommendationsRequest {
    Q_GADGET
    QML_VALUE_TYPE(recommendationsRequest)
    Q_PROPERTY(BestSellers *bestSellers MEMBER bestSellers CONSTANT)
    Q_PROPERTY(ProductPictures *pictures MEMBER pictures CONSTANT)

public:
    using Answer = QString;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Products/RecommendationsDialog.qml"));
    }

    BestSellers *bestSellers = nullptr;
    ProductPictures *pictures = nullptr;
};

#pragma once

#include "app/load_state.h"
#include "app/view_list.h"
#include "models/articulo.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <utility>

class NoticeCenter;

// One flavour as the picker shows it.
struct FlavourChip {
    Q_GADGET
    QML_VALUE_TYPE(flavourChip)
    Q_PROPERTY(QString codart MEMBER codart CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(bool selected MEMBER selected CONSTANT)

public:
    QString codart;
    QString desart;
    bool selected = false;
};

// A group of flavours under its heading; an empty heading is drawn without one.
struct FlavourGroupView {
    Q_GADGET
    QML_VALUE_TYPE(flavourGroup)
    Q_PROPERTY(QString heading MEMBER heading CONSTANT)
    Q_PROPERTY(QVariantList chips READ chipsForView CONSTANT)

public:
    QString heading;
    QList<FlavourChip> chips;

    QVariantList chipsForView() const { return viewList(chips); }
};

// The flavours of one article while a waiter or the kiosk picks them. It holds the rules: the
// chosen flavours in the order they were chosen, a flavour told apart by its `codart`, and the
// article's limit `mesgtia` (0: any number). A choice past the limit is refused with an orange
// notice. The dialog draws it with FlavourPicker.
class FlavourChoice : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the logic of the dialog that shows it")
    Q_PROPERTY(QString prompt READ prompt CONSTANT)
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groupsForView NOTIFY changed)

public:
    // Flavour groups as the catalogue lists them: name and flavours, in order.
    using Groups = QList<std::pair<QString, QList<Articulo>>>;

    FlavourChoice(int limit, NoticeCenter &notices, QObject *parent = nullptr);

    // "Solo puedes elegir 2 sabores".
    static QString limitNotice(int limit);

    // Follows the flavour query: Loading until it answers, then the groups.
    QCoro::Task<> load(QFuture<Groups> query);
    void setGroups(Groups groups);
    void setFailed();

    // "Elige hasta 2 sabores:", or "Elige hasta varios sabores:" without a limit.
    QString prompt() const;
    LoadState::Value loadState() const { return _loadState; }
    QString emptyText() const { return _failed ? failedText : noFlavoursText; }
    QVariantList groupsForView() const;

    // Chooses the flavour, or drops it when it was chosen.
    Q_INVOKABLE void toggle(const QString &codart);
    bool isChosen(const QString &codart) const;
    const QList<Articulo> &chosen() const { return _chosen; }
    // An article sold with flavours is added with at least one: true when one is chosen,
    // otherwise the orange notice "Por favor, selecciona al menos un sabor" replaces the current
    // one.
    bool requireChosen();

    static inline const QString noFlavoursText = QStringLiteral("No hay sabores disponibles.");
    static inline const QString failedText = QStringLiteral("No se pudieron cargar los sabores.");

signals:
    void changed();

private:
    const Articulo *_find(const QString &codart) const;

    int _limit;
    NoticeCenter &_notices;
    LoadState::Value _loadState = LoadState::Loading;
    bool _failed = false;
    Groups _groups;
    QList<Articulo> _chosen;
};

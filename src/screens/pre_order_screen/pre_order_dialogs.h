#pragma once

#include "app/view_list.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The review's own dialogs: their requests and answers (see app/dialog_requests.h).

// What an open edit dialog follows while it stays open: whether its line may be changed now
// (not while its diner is being sent), whether the extras are still loading, and its note
// field, which gains "Extra: …" when an extra is added from the dialog.
class LineEditState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the review for its edit dialog")
    Q_PROPERTY(bool locked READ locked NOTIFY changed)
    Q_PROPERTY(bool loadingExtras READ loadingExtras NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY notesChanged)

public:
    LineEditState(QString notes, QObject *parent);

    bool locked() const { return _locked; }
    bool loadingExtras() const { return _loadingExtras; }
    QString notes() const { return _notes; }

    void follow(bool locked, bool loadingExtras);
    void setNotes(const QString &notes);

signals:
    void changed();
    void notesChanged();

private:
    bool _locked = false;
    bool _loadingExtras = false;
    QString _notes;
};

// The edit dialog's fields as typed, and which button was pressed.
struct EditLineAnswer {
    Q_GADGET
    QML_VALUE_TYPE(editLineAnswer)
    Q_PROPERTY(QString cantidad MEMBER cantidad)
    Q_PROPERTY(QString notas MEMBER notas)
    Q_PROPERTY(bool prioridad MEMBER prioridad)
    Q_PROPERTY(bool addExtra MEMBER addExtra)

public:
    QString cantidad; // as typed; the review reads the number
    QString notas;
    bool prioridad = false;
    bool addExtra = false; // "Añadir Extra"; otherwise "Guardar"
};

// Changing a line: quantity, note and priority; it stays open while an extra is chosen.
struct EditLineRequest {
    Q_GADGET
    QML_VALUE_TYPE(editLineRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(int cantidad MEMBER cantidad CONSTANT)
    Q_PROPERTY(bool prioridad MEMBER prioridad CONSTANT)
    Q_PROPERTY(LineEditState *state MEMBER state CONSTANT)

public:
    using Answer = EditLineAnswer;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/PreOrder/EditLineDialog.qml"));
    }

    QString title;
    int cantidad = 1;
    bool prioridad = false;
    LineEditState *state = nullptr; // the note field starts from its notes
};

// One extra to choose: its name and its price.
struct ExtraOption {
    Q_GADGET
    QML_VALUE_TYPE(extraOption)
    Q_PROPERTY(QString codart MEMBER codart CONSTANT)
    Q_PROPERTY(QString desart MEMBER desart CONSTANT)
    Q_PROPERTY(QString price MEMBER price CONSTANT)

public:
    QString codart;
    QString desart;
    QString price; // formatted
};

// "Seleccionar Extra": answers the chosen extra's code.
struct ExtraChoiceRequest {
    Q_GADGET
    QML_VALUE_TYPE(extraChoiceRequest)
    Q_PROPERTY(QVariantList extras READ extrasForView CONSTANT)

public:
    using Answer = QString;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/PreOrder/ExtraChoiceDialog.qml"));
    }

    QList<ExtraOption> extras;

    QVariantList extrasForView() const { return viewList(extras); }
};

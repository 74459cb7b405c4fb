#pragma once

#include "app/view_list.h"

#include <QColor>
#include <QDate>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The dialog families every screen uses. Each request is a value type the dialog reads
// field by field; `Answer` is what DialogHost::ask returns when the user does not dismiss it.

// A title, a message and "Aceptar".
struct MessageRequest {
    Q_GADGET
    QML_VALUE_TYPE(messageRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)

public:
    using Answer = bool;
    static QUrl component() { return QUrl(QStringLiteral("qrc:/Restaurante/MessageDialog.qml")); }

    QString title;
    QString message;
};

// A question with two answers: `cancelText` dismisses, `confirmText` answers true. A valid
// `confirmColor` fills the confirming button, as for destructive choices.
struct ConfirmRequest {
    Q_GADGET
    QML_VALUE_TYPE(confirmRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString message MEMBER message CONSTANT)
    Q_PROPERTY(QString cancelText MEMBER cancelText CONSTANT)
    Q_PROPERTY(QString confirmText MEMBER confirmText CONSTANT)
    Q_PROPERTY(QColor confirmColor MEMBER confirmColor CONSTANT)

public:
    using Answer = bool;
    static QUrl component() { return QUrl(QStringLiteral("qrc:/Restaurante/ConfirmDialog.qml")); }

    QString title;
    QString message;
    QString cancelText;
    QString confirmText;
    QColor confirmColor; // invalid: a plain text button
};

// One option of a choice dialog.
struct ChoiceOption {
    Q_GADGET
    QML_VALUE_TYPE(choiceOption)
    Q_PROPERTY(QString value MEMBER value CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(QString icon MEMBER icon CONSTANT)
    Q_PROPERTY(QColor color MEMBER color CONSTANT)

public:
    QString value; // what choosing it answers
    QString text;
    QString icon; // Material Icons ligature
    QColor color; // invalid: the dialog's text colour
};

// A title and a list of options, each with an icon; answers the chosen option's value.
struct ChoiceRequest {
    Q_GADGET
    QML_VALUE_TYPE(choiceRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QVariantList options READ optionsForView CONSTANT)

public:
    using Answer = QString;
    static QUrl component() { return QUrl(QStringLiteral("qrc:/Restaurante/ChoiceDialog.qml")); }

    QString title;
    QList<ChoiceOption> options;

    QVariantList optionsForView() const { return viewList(options); }
};

// A calendar to choose one day between `first` and `last`, opened on `initial`; answers the
// chosen day. The view reads the days as "yyyy-MM-dd": a date handed to JavaScript becomes a
// moment, which a time zone west of UTC would show as the day before.
struct DateRequest {
    Q_GADGET
    QML_VALUE_TYPE(dateRequest)
    Q_PROPERTY(QString first READ firstText CONSTANT)
    Q_PROPERTY(QString last READ lastText CONSTANT)
    Q_PROPERTY(QString initial READ initialText CONSTANT)

public:
    using Answer = QDate;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/DatePickerDialog.qml"));
    }

    QDate first;
    QDate last;
    QDate initial;

    QString firstText() const { return first.toString(Qt::ISODate); }
    QString lastText() const { return last.toString(Qt::ISODate); }
    QString initialText() const { return initial.toString(Qt::ISODate); }
};

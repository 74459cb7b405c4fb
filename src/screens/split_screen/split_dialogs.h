#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// The split screen's own dialogs: their requests and answers (see app/dialog_requests.h). The
// order screen asks for its units with the same quantity dialog.

// A whole number of units typed with digits only. The dialog keeps what was typed until
// problemWith() finds nothing wrong with it, showing the problem under the field.
struct QuantityRequest {
    Q_GADGET
    QML_VALUE_TYPE(quantityRequest)
    Q_PROPERTY(QString title MEMBER title CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString initial MEMBER initial CONSTANT)
    Q_PROPERTY(QString confirmText MEMBER confirmText CONSTANT)

public:
    using Answer = int;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Split/QuantityDialog.qml"));
    }

    QString title;
    QString label;
    QString initial; // the field's text when the dialog opens
    QString confirmText;
    QString belowOne; // said when the field holds no number above 0
    int maximum = 0;  // 0: no maximum

    // What is wrong with `text` as the number of units; empty when it is a good one.
    Q_INVOKABLE QString problemWith(const QString &text) const;
};

// The name of a new separate account, trimmed; the dialog does not answer an empty one.
struct AccountNameRequest {
    Q_GADGET
    QML_VALUE_TYPE(accountNameRequest)

public:
    using Answer = QString;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/Split/AccountNameDialog.qml"));
    }
};

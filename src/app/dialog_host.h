#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One open dialog. The view instantiates `component` (a QML file of the application) with
// `properties` and reports the user's choices; the logic awaits them and closes the dialog.
class DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through DialogHost")
    Q_PROPERTY(QString component READ component CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)

public:
    DialogRequest(QString component, QVariantMap properties, QObject *parent);

    QString component() const { return _component; }
    QVariantMap properties() const { return _properties; }
    bool isClosed() const { return _closed; }

    // The user chose something (a button, the entered values).
    Q_INVOKABLE void answer(const QVariant &value);
    // The user left without a choice (Cancelar, a tap outside, back): answers an invalid QVariant.
    Q_INVOKABLE void dismiss();
    // Takes the dialog away; the request is deleted afterwards.
    void close();

    // The next answer given by the user; an invalid QVariant when the dialog goes away first.
    QCoro::Task<QVariant> nextAnswer();

signals:
    // By value: awaiting coroutines resume after the emission has returned.
    void answered(QVariant value);
    void closed();

private:
    QString _component;
    QVariantMap _properties;
    bool _closed = false;
};

class DialogHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application shell")

public:
    using QObject::QObject;

    // Opens a dialog that stays until its close(), for dialogs that can answer more than once
    // (a form that stays open when saving it fails).
    DialogRequest *open(const QString &component, const QVariantMap &properties = {});
    // Opens a dialog, waits for its first answer and closes it.
    QCoro::Task<QVariant> ask(const QString &component, const QVariantMap &properties = {});
    // A dialog with a title, a message and "Aceptar".
    QCoro::Task<> showMessage(const QString &title, const QString &message);

    QList<DialogRequest *> openDialogs() const;

signals:
    void opened(DialogRequest *request);
};

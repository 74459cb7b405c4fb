#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <concepts>
#include <optional>

// A dialog family: a value type holding what its dialog shows, the QML component that draws it
// and the type of the answer it gives (see dialog_requests.h).
template<typename Request>
concept DialogFamily = requires {
    { Request::component() } -> std::convertible_to<QUrl>;
    typename Request::Answer;
};

// One open dialog. The view instantiates `component` with this request; the dialog reads its
// family's value from `content` (a typed property, so the QML linter checks every field) and
// reports the user's choices.
class DialogRequest : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened through DialogHost")
    Q_PROPERTY(QUrl component READ component CONSTANT)
    Q_PROPERTY(QVariant content READ content CONSTANT)

public:
    DialogRequest(QUrl component, QVariant content, QObject *parent);

    QUrl component() const { return _component; }
    QVariant content() const { return _content; }
    template<DialogFamily Request>
    Request contentAs() const {
        return _content.value<Request>();
    }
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
    QUrl _component;
    QVariant _content;
    bool _closed = false;
};

// A dialog's answer as its family's type; empty when the dialog was dismissed. A dialog that
// answers another type is a fault of its QML, reported once and read as a dismissal.
template<typename Answer>
std::optional<Answer> answerAs(const QVariant &answer) {
    if (!answer.isValid())
        return std::nullopt;
    if (!answer.canConvert<Answer>()) {
        qWarning("Dialog answered %s where %s was expected", answer.typeName(),
                 QMetaType::fromType<Answer>().name());
        return std::nullopt;
    }
    return answer.value<Answer>();
}

class DialogHost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the application shell")

public:
    using QObject::QObject;

    // Opens a dialog that stays until its close(), for dialogs that can answer more than once
    // (a form that stays open when saving it fails).
    template<DialogFamily Request>
    DialogRequest *open(const Request &request) {
        return _open(Request::component(), QVariant::fromValue(request));
    }

    // Opens a dialog, waits for its first answer and closes it. Empty when it was dismissed.
    template<DialogFamily Request>
    QCoro::Task<std::optional<typename Request::Answer>> ask(Request request) {
        // Awaitables are named: GCC 12 mishandles temporaries inside a co_await expression.
        auto answered = _ask(Request::component(), QVariant::fromValue(request));
        const QVariant answer = co_await answered;
        co_return answerAs<typename Request::Answer>(answer);
    }

    // A dialog with a title, a message and "Aceptar".
    QCoro::Task<> showMessage(QString title, QString message);

    QList<DialogRequest *> openDialogs() const;

signals:
    void opened(DialogRequest *request);

private:
    DialogRequest *_open(const QUrl &component, const QVariant &content);
    QCoro::Task<QVariant> _ask(QUrl component, QVariant content);
};

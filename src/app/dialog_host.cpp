#include "app/dialog_host.h"

#include "app/signal_or_gone.h"

#include <QPointer>

namespace {
QVariantMap messageProperties(const QString &title, const QString &message) {
    return {{QStringLiteral("title"), title}, {QStringLiteral("message"), message}};
}
} // namespace

DialogRequest::DialogRequest(QString component, QVariantMap properties, QObject *parent)
    : QObject(parent)
    , _component(std::move(component))
    , _properties(std::move(properties)) {}

void DialogRequest::answer(const QVariant &value) {
    if (!_closed)
        emit answered(value);
}

void DialogRequest::dismiss() {
    answer(QVariant());
}

void DialogRequest::close() {
    if (_closed)
        return;
    _closed = true;
    emit answered(QVariant()); // whoever still waits on the dialog resumes, as if dismissed
    emit closed();
    deleteLater();
}

QCoro::Task<QVariant> DialogRequest::nextAnswer() {
    // Awaitables are named: GCC 12 mishandles temporaries inside a co_await expression.
    auto answered = signalOrGone(this, &DialogRequest::answered);
    const std::optional<QVariant> answer = co_await answered;
    co_return answer.value_or(QVariant());
}

DialogRequest *DialogHost::open(const QString &component, const QVariantMap &properties) {
    auto *request = new DialogRequest(component, properties, this);
    emit opened(request);
    return request;
}

QCoro::Task<QVariant> DialogHost::ask(const QString &component, const QVariantMap &properties) {
    QPointer request = open(component, properties);
    auto answer = request->nextAnswer();
    const QVariant value = co_await answer;
    if (request)
        request->close();
    co_return value;
}

QCoro::Task<> DialogHost::showMessage(const QString &title, const QString &message) {
    auto answer = ask(QStringLiteral("qrc:/Restaurante/MessageDialog.qml"),
                      messageProperties(title, message));
    co_await answer;
}

QList<DialogRequest *> DialogHost::openDialogs() const {
    QList<DialogRequest *> open;
    for (DialogRequest *request : findChildren<DialogRequest *>(Qt::FindDirectChildrenOnly))
        if (!request->isClosed())
            open.append(request);
    return open;
}

/*
 * Opens dialogs as DialogRequest children of the host and turns their answered signal into
 * awaitable answers. _open creates the request and emits opened for the view; _ask awaits the
 * first answer, then closes the request. close emits an empty answer before closed, so a waiting
 * coroutine resumes. openDialogs skips closed requests, which linger until deleteLater runs.
 */
#include "app/dialog_host.h"

#include "app/dialog_requests.h"
#include "app/signal_or_gone.h"

#include <QPointer>

DialogRequest::DialogRequest(QUrl component, QVariant content, QObject *parent)
    : QObject(parent)
    , _component(std::move(component))
    , _content(std::move(content)) {}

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
    // Set before the emissions, so answer() called from slots reacting to them emits nothing more.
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

DialogRequest *DialogHost::_open(const QUrl &component, const QVariant &content) {
    auto *request = new DialogRequest(component, content, this);
    emit opened(request);
    return request;
}

QCoro::Task<QVariant> DialogHost::_ask(QUrl component, QVariant content) {
    QPointer request = _open(component, content);
    auto answer = request->nextAnswer();
    const QVariant value = co_await answer;
    // The request can be deleted while the answer is awaited, so it is closed only if the QPointer
    // still holds it.
    if (request)
        request->close();
    co_return value;
}

QCoro::Task<> DialogHost::showMessage(QString title, QString message) {
    auto answer = ask(MessageRequest{.title = std::move(title), .message = std::move(message)});
    co_await answer;
}

QList<DialogRequest *> DialogHost::openDialogs() const {
    QList<DialogRequest *> open;
    for (DialogRequest *request : findChildren<DialogRequest *>(Qt::FindDirectChildrenOnly))
        if (!request->isClosed())
            open.append(request);
    return open;
}

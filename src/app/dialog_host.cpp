#include "app/dialog_host.h"

#include <QCoro/QCoroSignal>

DialogRequest::DialogRequest(QString component, QVariantMap properties, QObject *parent)
    : QObject(parent)
    , _component(std::move(component))
    , _properties(std::move(properties))
{
}

void DialogRequest::answer(const QVariant &value)
{
    if (!_closed)
        emit answered(value);
}

void DialogRequest::dismiss()
{
    answer(QVariant());
}

void DialogRequest::close()
{
    if (_closed)
        return;
    _closed = true;
    emit answered(QVariant()); // whoever still waits on the dialog resumes, as if dismissed
    emit closed();
    deleteLater();
}

QCoro::Task<QVariant> DialogRequest::nextAnswer()
{
    co_return co_await qCoro(this, &DialogRequest::answered);
}

DialogRequest *DialogHost::open(const QString &component, const QVariantMap &properties)
{
    auto *request = new DialogRequest(component, properties, this);
    emit opened(request);
    return request;
}

QCoro::Task<QVariant> DialogHost::ask(const QString &component, const QVariantMap &properties)
{
    DialogRequest *request = open(component, properties);
    const QVariant value = co_await request->nextAnswer();
    request->close();
    co_return value;
}

QCoro::Task<> DialogHost::showMessage(const QString &title, const QString &message)
{
    // Built outside the coroutine body: GCC 12 cannot keep QStringLiteral temporaries in a
    // coroutine frame.
    const auto request = [&] {
        return std::pair(QStringLiteral("MessageDialog"),
                         QVariantMap{{QStringLiteral("title"), title},
                                     {QStringLiteral("message"), message}});
    }();
    co_await ask(request.first, request.second);
}

QList<DialogRequest *> DialogHost::openDialogs() const
{
    QList<DialogRequest *> open;
    for (DialogRequest *request : findChildren<DialogRequest *>(Qt::FindDirectChildrenOnly))
        if (!request->isClosed())
            open.append(request);
    return open;
}

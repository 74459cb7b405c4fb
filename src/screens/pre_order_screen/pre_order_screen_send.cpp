// Sending one diner's lines ("Enviar Comanda").

#include "app/app_shell.h"
#include "core/app_error.h"
#include "screens/pre_order_screen/pre_order_screen.h"
#include "screens/pre_order_screen/pre_order_submission.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <algorithm>

void PreOrderScreen::send(const QString &personId) {
    _submitPersonOrder(personId);
}

QCoro::Task<> PreOrderScreen::_submitPersonOrder(QString personId) {
    QPointer self(this);
    const auto person = std::find_if(_people.cbegin(), _people.cend(),
                                     [&personId](const Person &p) { return p.id == personId; });
    if (person == _people.cend() || _isSending(personId))
        co_return; // one tap, one write
    const QString name = person->name;
    const QList<ReviewLine> batch = _linesOf(personId);
    if (batch.isEmpty()) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("Esta cuenta no tiene artículos para enviar")));
        co_return;
    }
    // Until the outcome is known nobody leaves with these lines: the server may commit them.
    const BackHold hold(*this);
    _sending.insert(personId);
    _publish();

    // Kept apart from the screen: once the server has committed, the draft goes even when this
    // screen does not live to see the answer.
    const DraftService drafts = _draftService;
    const QString mesapvn = _arguments.mesapvn;
    const std::shared_ptr<MySqlService> service = _service;
    std::optional<MySqlService::SentPreOrder> sent;
    try {
        auto ready = service->initialized(); // the tax rates of the header
        co_await ready;
        if (!self)
            co_return;
        QList<CartItem> items;
        for (const ReviewLine &line : batch)
            items.append(line.item);
        const DinerSubmission submission = dinerSubmission(items, _arguments.user.codper, personId,
                                                           _observacion, service->ivaRates());
        std::optional<MySqlService::SeparateAccount> separate;
        if (personId != mesapvn)
            separate = MySqlService::SeparateAccount{name, mesapvn};
        auto write = service->sendPreOrder(submission.header, submission.items, separate);
        sent = co_await write;
        if (sent->result.seguimiento.isEmpty())
            throw AppError(QStringLiteral("Respuesta inválida del servidor: seguimiento vacío"));
    } catch (const std::exception &error) {
        if (self) {
            _sending.remove(personId);
            _publish();
            showFailure(QStringLiteral("❌ Error al enviar orden de %1: ").arg(name), error);
        }
        co_return;
    }

    // Committed: from here on nothing offers to send these lines again.
    auto clear = drafts.clearDraft(mesapvn);
    if (self) {
        QSet<int> sentIds;
        for (const ReviewLine &line : batch)
            sentIds.insert(line.id);
        _sending.remove(personId);
        if (sent->mesapvn != personId) {
            // The diner's account was made again under a new code: the diner follows it.
            for (Person &diner : _people)
                if (diner.id == personId)
                    diner.id = sent->mesapvn;
            for (ReviewLine &line : _lines)
                if (line.item.personId == personId)
                    line.item.personId = sent->mesapvn;
        }
        _removeLines(sentIds);
        _shell.notices()->show(
            Notice::success(QStringLiteral("✅ Orden de %1 enviada. Seguimiento: %2")
                                .arg(name, sent->result.seguimiento)));
    }
    std::optional<QString> clearFailure;
    try {
        co_await clear;
    } catch (const std::exception &error) {
        clearFailure = errorText(error);
    }
    if (!self)
        co_return;
    if (clearFailure)
        _shell.notices()->show(Notice::warning(
            QStringLiteral(
                "⚠️ La orden de %1 se envió, pero no se pudo borrar el borrador de la "
                "mesa: %2")
                .arg(name, *clearFailure)));
    if (_lines.isEmpty())
        _shell.navigator()->popToFirst();
}

/*
 * Normalizes the table's phone with PhoneNumber, throws AppError carrying the caller's noPhone
 * text when nothing usable remains, and otherwise sends the ready-for-pickup WhatsApp message,
 * finishing when the service's future does.
 */
#include "screens/feria_tools/order_ready.h"

#include "core/app_error.h"
#include "core/phone_number.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>

QCoro::Task<> notifyOrderReady(std::shared_ptr<MySqlService> service, QString mesapvn,
                               QString nombre, QString telefono, QString noPhone) {
    const QString phone = PhoneNumber::read(telefono).stored();
    if (phone.isEmpty())
        throw AppError(noPhone);
    auto sent = service->sendWhatsAppMessage(
        phone, QStringLiteral("¡Hola %1! Tu pedido de la mesa %2 está listo para retirar.")
                   .arg(nombre, mesapvn));
    co_await sent;
}

#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class MySqlService;

// Tells the customer of fair table `mesapvn` by WhatsApp that the order is ready to be picked
// up. The phone is read as the customer editor stores phones, whatever form the table holds
// ("0414…" reaches the relay as "58414…"); when it holds no number the task fails with
// `noPhone` and nothing is sent.
QCoro::Task<> notifyOrderReady(std::shared_ptr<MySqlService> service, QString mesapvn,
                               QString nombre, QString telefono, QString noPhone);

#include "core/money.h"

#include <QLocale>

QString formatBs(double amount) {
    static const QLocale venezuela(QLocale::Spanish, QLocale::Venezuela);
    return QStringLiteral("Bs ") + venezuela.toString(amount, 'f', 2);
}

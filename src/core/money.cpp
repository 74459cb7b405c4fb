/*
 * Formats amounts with fixed Spanish-Venezuela and English-US locales held in function-local
 * statics, so the user's own locale never changes the output.
 */
#include "core/money.h"

#include <QLocale>

QString formatBs(double amount) {
    static const QLocale venezuela(QLocale::Spanish, QLocale::Venezuela);
    return QStringLiteral("Bs ") + venezuela.toString(amount, 'f', 2);
}

QString formatBsFeria(double amount) {
    static const QLocale venezuela(QLocale::Spanish, QLocale::Venezuela);
    return venezuela.toCurrencyString(amount, QStringLiteral("Bs. "), 2);
}

QString formatUsd(double amount, const QString &symbol) {
    static const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
    return unitedStates.toCurrencyString(amount, symbol, 2);
}

#pragma once

#include <QString>

// Amounts in bolivars as the waiter's screens show them: "Bs " and Venezuelan separators,
// two decimals ("Bs 1.234,50").
QString formatBs(double amount);

// Amounts in bolivars as the fair screens show them, in Venezuelan currency format:
// "Bs. 1.234,50".
QString formatBsFeria(double amount);
// Amounts in dollars in US currency format: "$1,234.50"; with the symbol "$ " the fair cards and
// the fair review show "$ 1,234.50".
QString formatUsd(double amount, const QString &symbol = QStringLiteral("$"));

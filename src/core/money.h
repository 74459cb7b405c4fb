#pragma once

#include <QString>

// Amounts in bolivars as the waiter's screens show them: "Bs " and Venezuelan separators,
// two decimals ("Bs 1.234,50").
QString formatBs(double amount);

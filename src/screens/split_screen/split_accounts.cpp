/*
 * Builds the split screen's account cards from loaded accounts, picks the main account, and
 * computes the width thresholds for panes and grid columns.
 */
#include "screens/split_screen/split_accounts.h"

#include "core/money.h"

#include <cmath>

namespace {
constexpr double twoPanesAbove = 750;
constexpr double largestCell = 400;
constexpr double cellGap = 8;
} // namespace

AccountCard accountCard(const Account &account, int index, bool principal) {
    AccountCard card{.index = index,
                     .nombre = account.nombre,
                     .total = QStringLiteral("Total: ") + formatBs(account.total),
                     .principal = principal};
    for (const DataFaveItem &line : account.items)
        card.lines.append({.canven = line.canven,
                           .desart = line.desart.value_or(QString()).isEmpty()
                                         ? QStringLiteral("Sin descripción")
                                         : *line.desart,
                           .amount = formatBs(line.preciop * line.canven)});
    return card;
}

int mainAccountIndex(const QList<Account> &accounts) {
    for (qsizetype i = 0; i < accounts.size(); ++i)
        if (accounts[i].isPrincipal)
            return int(i);
    return accounts.isEmpty() ? -1 : 0;
}

bool splitUsesTwoPanes(double width) {
    return width > twoPanesAbove;
}

int splitGridColumns(double width) {
    // Each cell carries its gap at its right.
    return std::max(1, int(std::ceil(width / (largestCell + cellGap))));
}

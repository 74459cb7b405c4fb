#pragma once

#include <QString>

// Tax types of articles and order lines (`articulos.iva`, `detafavea.tivav`). 1, 5 and 6 are
// untaxed kinds that the header totals count apart; any other value is untaxed too.
namespace ivatype {
constexpr int exento = 1; // counted in totexev and subtotiv
constexpr int general = 2;
constexpr int reducido = 3;
constexpr int adicional = 4;
constexpr int excluido = 5; // counted in totexcv and subtotiv
constexpr int sinIva = 6;   // counted in subtotiv
} // namespace ivatype

// Tax rates of the most recent row of `iva`, in percent.
struct IvaRates {
    double ivag = 0.0; // general rate
    double ivar = 0.0; // reduced rate
    double ivaa = 0.0; // additional rate

    // The rate of a tax type: general for 2, reduced for 3, additional for 4, 0 for the
    // untaxed types and anything else.
    double rateFor(int ivaType) const;

    QString toString() const;
    bool operator==(const IvaRates &) const = default;
};

#pragma once

#include "models/articulo.h"

#include <QList>
#include <QString>

// A catalogue group with its articles in the order received.
struct Categoria {
    int idgru = 0;
    QString codgru; // also the name shown
    QList<Articulo> articulos;

    bool operator==(const Categoria &) const = default;
};

#pragma once

#include "models/articulo_feria.h"

#include <QList>
#include <QString>

// A group of the fair catalogue with its articles in the order received.
struct CategoriaFeria {
    QString codgru;
    QList<ArticuloFeria> articulos;

    bool operator==(const CategoriaFeria &) const = default;
};

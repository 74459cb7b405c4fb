#pragma once

#include "core/ordered_json.h"
#include "models/articulo.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One line of a waiter's cart. Lines have no value equality: screens tell them apart by identity
// or position, and replace a line by a modified copy.
//
// `notes` carries the chosen flavours' names joined by ", ", then ". " and the free note; an
// extra added during review has the note "Extra para: " + the parent article's name.
struct CartItem {
    Articulo articulo;
    int quantity = 1;
    QString notes;
    bool esPrioridad = false;
    QString personId; // id of the Person the line belongs to
    QList<Articulo> selectedFlavors;

    CartItem copyWith(std::optional<int> quantity = std::nullopt,
                      std::optional<QString> notes = std::nullopt,
                      std::optional<bool> esPrioridad = std::nullopt) const;

    // A value of the wrong kind throws AppError (the draft holding it is corrupt).
    static CartItem fromJson(const QJsonObject &json);
    OrderedJson toJson() const;
    // Diagnostic form.
    QString toString() const;
};

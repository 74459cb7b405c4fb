#pragma once

#include <QString>

// What writing a new pending order gives back.
struct PreOrderResult {
    QString seguimiento; // the kitchen ticket's tracking number, never empty
    // The lines' accumulated tax; a line of the "sin IVA" type adds its whole amount.
    double totivav = 0.0;
    qint64 totitem = 0; // the summed quantities

    bool operator==(const PreOrderResult &) const = default;
};

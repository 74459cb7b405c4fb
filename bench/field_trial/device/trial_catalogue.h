/*
 * A fixed list of article codes with their Spanish names, from which the simulated waiters and
 * kiosk choose what to order. `trialArticles` builds it once on first call and hands out a shared
 * reference. The kiosk presses products by code, and waiters open products by code and map a split
 * line's name back to its code.
 */
#pragma once

#include <QList>
#include <QString>

// The articles of the trial restaurant (trial_data.sql) that waiters and the kiosk order: every
// one available, without flavours, outside the extras.
struct TrialArticle {
    // Codes are ASCII and are read with `fromLatin1`.
    const char *codart;
    const char *desart; // UTF-8
};

// A function-local static: built on the first call, with initialization the language makes
// thread-safe.
inline const QList<TrialArticle> &trialArticles() {
    static const QList<TrialArticle> articles{
        {"ENT01", "Tequeños"},
        {"ENT02", "Empanada de carne"},
        {"ENT03", "Empanada de queso"},
        {"ENT04", "Tostones"},
        {"ENT05", "Yuca frita"},
        {"ENT06", "Papas fritas"},
        {"ENT07", "Bollitos"},
        {"ENT08", "Pastelitos"},
        {"PLA01", "Arepa reina pepiada"},
        {"PLA02", "Arepa pelúa"},
        {"PLA03", "Cachapa con queso"},
        {"PLA04", "Pabellón criollo"},
        {"PLA05", "Hamburguesa clásica"},
        {"PLA06", "Pepito de carne"},
        {"PLA07", "Parrilla para dos"},
        {"PLA08", "Churrasco"},
        {"PLA09", "Pollo a la brasa"},
        {"PLA10", "Asado negro"},
        {"BEB01", "Refresco"},
        {"BEB02", "Malta"},
        {"BEB03", "Agua mineral"},
        {"BEB04", "Café negro"},
        {"BEB05", "Papelón con limón"},
        {"BEB06", "Jugo natural"},
        {"BEB07", "Cerveza"},
        {"BEB08", "Ron añejo"},
        {"BEB09", "Té frío"},
        {"BEB10", "Chicha"},
        {"POS01", "Quesillo"},
        {"POS02", "Torta tres leches"},
        {"POS03", "Marquesa"},
        {"POS04", "Bienmesabe"},
        {"POS05", "Golfeados"},
        {"POS06", "Helado"},
    };
    return articles;
}

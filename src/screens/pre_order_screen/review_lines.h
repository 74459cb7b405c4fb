#pragma once

#include "models/cart_item.h"

#include <QList>
#include <QString>

// The lines of the order review and the rules on them that do not need the screen.

// The most units of one line.
constexpr int maxQuantity = 999;

// A line under review. Cart lines have no value equality and their positions move as lines are
// sent or removed, so each line carries an identity of its own on this screen.
struct ReviewLine {
    int id = 0;
    CartItem item;
    // The main line an extra belongs to; 0 for a main line, and for an extra whose main line
    // could not be told (it is then shown and edited as an ordinary line of its diner).
    int parentId = 0;

    bool isAttachedExtra() const { return parentId != 0; }
};

// The note of an extra line: "Extra para: " + the main line's article name.
QString extraNoteFor(const QString &parentDesart);
bool isExtraNote(const QString &notes);

// The handed-over cart numbered from `nextId` on (which moves past the last number given). Each
// extra is tied to the nearest main line of its diner before it whose article it names, or
// else the first such line after it.
QList<ReviewLine> numberLines(const QList<CartItem> &cart, int &nextId);

// The main line's notes with an extra named: "Extra: " + its name, after ". " when there were
// notes already.
QString notesWithExtra(const QString &notes, const QString &extraName);
// The same notes without the last mention of that extra; unchanged when it is not there (the
// waiter rewrote them).
QString notesWithoutExtra(const QString &notes, const QString &extraName);

// The quantity typed in the edit dialog: a whole number held between 1 and the maximum, or
// `current` when the text is no number.
int typedQuantity(const QString &text, int current);

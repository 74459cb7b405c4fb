/*
 * Holds the live state an open edit dialog watches; each setter emits its signal only when its
 * value actually changes.
 */
#include "screens/pre_order_screen/pre_order_dialogs.h"

LineEditState::LineEditState(QString notes, QObject *parent)
    : QObject(parent)
    , _notes(std::move(notes)) {}

// Both flags share one changed signal, emitted once even when both change together.
void LineEditState::follow(bool locked, bool loadingExtras) {
    if (locked == _locked && loadingExtras == _loadingExtras)
        return;
    _locked = locked;
    _loadingExtras = loadingExtras;
    emit changed();
}

void LineEditState::setNotes(const QString &notes) {
    if (notes == _notes)
        return;
    _notes = notes;
    emit notesChanged();
}

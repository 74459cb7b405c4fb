/*
 * Checks the add-guest form. A field is missing only when it is empty, and the party size must
 * parse as a whole number of at least 1.
 */
#include "screens/waiting_list_screen/waiting_list_dialogs.h"

namespace {
QString requiredProblem(const QString &text) {
    return text.isEmpty() ? QStringLiteral("Campo requerido") : QString();
}
} // namespace

QString AddGuestAnswer::nombreProblem() const {
    return requiredProblem(nombre);
}

QString AddGuestAnswer::cantidadProblem() const {
    return requiredProblem(cantidad);
}

PartySize partySize(const QString &cantidad) {
    bool whole = false;
    // The text is trimmed first, so " 4 " gives 4, while "4.5" or "" fail the parse.
    const int value = cantidad.trimmed().toInt(&whole);
    if (!whole)
        return {.problem = QStringLiteral("La cantidad de personas debe ser un número entero.")};
    if (value < 1)
        return {.problem = QStringLiteral("La cantidad de personas debe ser al menos 1.")};
    return {.value = value};
}

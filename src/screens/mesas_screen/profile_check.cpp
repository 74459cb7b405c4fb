/*
 * Checks a profile in a fixed order: name present, name length, phone length, then phone
 * characters. It returns only the first problem found as a Spanish message, or an empty string
 * when the profile passes every check.
 */
#include "screens/mesas_screen/profile_check.h"

#include "screens/mesas_screen/floor_dialogs.h"

#include <QRegularExpression>

namespace {
constexpr qsizetype nombreLimit = 100;  // personal.nomper
constexpr qsizetype telefonoLimit = 30; // personal.telper
} // namespace

QString profileProblem(const ProfileAnswer &profile) {
    // The pattern is anchored and repeated, so the whole phone must use only these characters:
    // "+34 600-100" passes and "600.100" fails.
    static const QRegularExpression phone(QStringLiteral("^[0-9 +-]*$"));
    if (profile.nombre.isEmpty())
        return QStringLiteral("El nombre no puede estar vacío.");
    if (profile.nombre.size() > nombreLimit)
        return QStringLiteral("El nombre admite hasta %1 caracteres.").arg(nombreLimit);
    if (profile.telefono.size() > telefonoLimit)
        return QStringLiteral("El teléfono admite hasta %1 caracteres.").arg(telefonoLimit);
    if (!phone.match(profile.telefono).hasMatch())
        return QStringLiteral("El teléfono solo admite dígitos, espacios, \"+\" y \"-\".");
    return {};
}

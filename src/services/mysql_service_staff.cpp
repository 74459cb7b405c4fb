/*
 * Staff sign-in and profile edits against the personal table. Each call returns a future from
 * run(), leases a connection for that one job and runs one parameterized statement. Failures are
 * written to diagnostics with a stack trace before being raised. login builds a User from the
 * matching row, and updatePersonalData rewrites name, address and phone and sets statusw to 1.
 */
#include "services/mysql_service_internal.h"

QFuture<User> MySqlService::login(const QString &rifper) {
    return run([this, rifper]() -> User {
        // An empty rifper is rejected before any connection is leased, so it never reaches the
        // query.
        if (rifper.isEmpty())
            throw AppError(QStringLiteral("Se requiere rifper"));
        try {
            diagnostics::line(QStringLiteral("DEBUG: Intentando login para rifper: ") + rifper);
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT codper, nomper, rifper, tipper, dirper, telper FROM "
                               "personal WHERE rifper = ?"),
                {rifper});
            // No row means the rifper is unknown. If several rows share one rifper, only the first
            // is used.
            if (result.rows.isEmpty())
                throw AppError(QStringLiteral("Credencial inválida"));
            const Row &row = result.rows.first();
            // Columns are read by name, so the order of the SELECT list does not matter.
            User user{row[u"codper"].toText(), row[u"nomper"].toText(), row[u"rifper"].toText(),
                      row[u"tipper"].toText(), row[u"dirper"].toText(), row[u"telper"].toText()};
            diagnostics::line(
                QStringLiteral("DEBUG: Login exitoso: %1 (%2)").arg(user.nomper, user.codper));
            return user;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error de login: ") + errorText(error) +
                              stackTraceSuffix());
            // Every error caught here is re-raised as one AppError that carries the login prefix
            // followed by the original text.
            throw AppError(QStringLiteral("Error al iniciar sesión: ") + errorText(error));
        }
    });
}

QFuture<void> MySqlService::updatePersonalData(const QString &codper, const QString &dirper,
                                               const QString &nomper, const QString &telper) {
    return run([this, codper, dirper, nomper, telper] {
        if (codper.isEmpty())
            throw AppError(QStringLiteral("No se puede actualizar un usuario sin su código/RIF."));
        try {
            diagnostics::line(QStringLiteral("DEBUG: Actualizando datos para el personal: ") +
                              codper);
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE personal SET nomper = ?, dirper = ?, telper = ?, "
                               "statusw = 1 WHERE codper = ?"),
                {nomper, dirper, telper, codper});
            // Zero affected rows is reported as a missing staff record instead of passing
            // silently.
            if (result.affectedRows == 0)
                throw AppError(
                    QStringLiteral("No se encontró el registro del personal para actualizar."));
            diagnostics::line(
                QStringLiteral("DEBUG: Datos del personal actualizados. Filas afectadas: %1")
                    .arg(result.affectedRows));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al actualizar datos del personal: ") +
                              errorText(error) + stackTraceSuffix());
            // The original exception is re-raised unchanged, unlike login, which wraps it in a new
            // AppError.
            throw;
        }
    });
}

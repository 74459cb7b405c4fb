/*
 * Handles customer lookups and the customer data and claims attached to the fair tables in
 * mesaspv. Each public method hands its body to run(), so the work happens on the database threads
 * and its result comes back through a QFuture. Each body borrows one pooled connection through a
 * Lease for as long as the body runs. Methods that write more than one statement, or that lock
 * rows before writing, open a Transaction, so an exception rolls back everything written so far.
 * Failures are logged with a stack trace and are then either rethrown as they are or wrapped in an
 * AppError with a prefix naming the operation.
 */
#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

namespace {
// One message shared by the three operations that reject an empty table code before they borrow a
// connection.
const QString emptyTableCode =
    QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío.");
} // namespace

// Returns at most 20 customers whose code, name or phone contains the trimmed text. Text that is
// empty or only whitespace returns an empty list and sends no query.
QFuture<QList<Cliente>> MySqlService::searchClientes(const QString &text) {
    return run([this, text]() -> QList<Cliente> {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty())
            return {};
        try {
            // The typed text matches as it is: its "%" and "_" are no wildcards, and with "!" as
            // the escape its backslash is a plain character too.
            QString literal = trimmed;
            // "!" must be escaped first, or the "!" added before "%" and "_" would be doubled. For
            // example, "50%_a!" becomes "50!%!_a!!", and the pattern is "%50!%!_a!!%".
            literal.replace(QStringLiteral("!"), QStringLiteral("!!"))
                .replace(QStringLiteral("%"), QStringLiteral("!%"))
                .replace(QStringLiteral("_"), QStringLiteral("!_"));
            const QString pattern = QLatin1Char('%') + literal + QLatin1Char('%');
            const Lease connection(*this);
            // The same pattern is bound three times, once per placeholder, so a row matches if any
            // of the three columns contains the text.
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT codcli, nomcli, telcli, rifcli FROM clientes WHERE (codcli "
                               "LIKE ? ESCAPE '!' OR nomcli LIKE ? ESCAPE '!' OR telcli LIKE ? "
                               "ESCAPE '!') LIMIT 20"),
                {pattern, pattern, pattern});
            QList<Cliente> clientes;
            for (const Row &row : result.rows)
                clientes.append({.codcli = row[u"codcli"].toText(),
                                 .nomcli = row[u"nomcli"].toText(),
                                 .telcli = row[u"telcli"].toText(),
                                 .rifcli = row[u"rifcli"].toText()});
            return clientes;
        } catch (const std::exception &error) {
            // The error is logged with its trace and then wrapped under the search prefix, so the
            // caller never sees the bare driver text alone.
            diagnostics::line(QStringLiteral("DEBUG: Error en searchClientes: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al buscar clientes: ") + errorText(error));
        }
    });
}

// Stores the customer on the table and in clientes. The table code, name and phone must not be
// empty and are checked before any connection is taken. The cedula may be empty.
QFuture<void> MySqlService::upsertClienteForFeria(const QString &cedula, const QString &mesapvn,
                                                  const QString &nombre, const QString &telefono) {
    return run([this, cedula, mesapvn, nombre, telefono] {
        if (mesapvn.isEmpty())
            throw AppError(emptyTableCode);
        if (nombre.isEmpty())
            throw AppError(QStringLiteral("El nombre del cliente no puede estar vacío."));
        if (telefono.isEmpty())
            throw AppError(QStringLiteral("El teléfono del cliente no puede estar vacío."));
        try {
            const Lease connection(*this);
            // Both writes share one transaction, so if the clientes insert fails, the name, phone
            // and cedula written to the table are rolled back too.
            Transaction transaction(*connection);
            diagnostics::line(
                QStringLiteral("DEBUG: Iniciando transacción para asignar cliente a ") + mesapvn);
            // Nothing here checks how many rows this update matched. For an unknown table code the
            // insert below still runs.
            connection->execute(QStringLiteral("UPDATE mesaspv SET NOMBRER = ?, TELEFONOR = ?, "
                                               "CEDULAR = ? WHERE mesapvn = ?"),
                                {nombre, telefono, cedula, mesapvn});
            diagnostics::line(QStringLiteral("DEBUG: mesaspv actualizada para %1.").arg(mesapvn));
            // With no cedula, the phone becomes the customer key for both codcli and rifcli. For
            // example, an empty cedula and the phone "04141234567" give codcli = rifcli =
            // "04141234567".
            const QString key = cedula.isEmpty() ? telefono : cedula;
            // When the key already exists, only the name and phone are refreshed; the stored
            // rifcli keeps its earlier value.
            connection->execute(
                QStringLiteral("INSERT INTO clientes (codcli, rifcli, nomcli, telcli) VALUES "
                               "(?, ?, ?, ?) ON DUPLICATE KEY UPDATE nomcli = VALUES(nomcli), "
                               "telcli = VALUES(telcli)"),
                {key, key, nombre, telefono});
            diagnostics::line(
                QStringLiteral("DEBUG: Cliente %1 creado/actualizado en la tabla clientes.")
                    .arg(key));
            // If COMMIT itself throws, _committed stays false, so the Transaction destructor still
            // tries a ROLLBACK.
            transaction.commit();
            diagnostics::line(
                QStringLiteral("DEBUG: Transacción de cliente completada con éxito."));
        } catch (const std::exception &error) {
            // When this runs, the transaction has already left scope, and its destructor has
            // rolled back any uncommitted writes.
            diagnostics::line(QStringLiteral("DEBUG: Error en upsertClienteForFeria (ROLLBACK): ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al guardar los datos del cliente: ") +
                           errorText(error));
        }
    });
}

// Reads the name and phone that upsertClienteForFeria stored on the table. An unknown table and a
// table without a name fail with separate messages, and both reach the caller unwrapped.
QFuture<ClienteMesa> MySqlService::getClientDataForTable(const QString &mesapvn) {
    return run([this, mesapvn]() -> ClienteMesa {
        if (mesapvn.isEmpty())
            throw AppError(emptyTableCode);
        try {
            diagnostics::line(QStringLiteral("DEBUG: Buscando datos de cliente para la mesa: ") +
                              mesapvn);
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("SELECT NOMBRER, TELEFONOR FROM mesaspv WHERE mesapvn = ? LIMIT 1"),
                {mesapvn});
            if (result.rows.isEmpty())
                throw AppError(QStringLiteral("Mesa no encontrada."));
            const Row &row = result.rows.first();
            const QString nombre = row[u"NOMBRER"].toText();
            const QString raw = row[u"TELEFONOR"].toText();
            // For example, " 04141234567 " trims to "04141234567" and becomes "584141234567".
            // telefono_raw keeps the stored text untrimmed. A phone that does not start with 0 is
            // returned trimmed but otherwise unchanged.
            QString telefono = raw.trimmed();
            // The national trunk prefix 0 becomes the country code, as the relay expects.
            if (telefono.startsWith(QLatin1Char('0'))) {
                telefono = QStringLiteral("58") + telefono.mid(1);
                diagnostics::line(
                    QStringLiteral("DEBUG: Teléfono formateado. Original: %1, Nuevo: %2")
                        .arg(raw, telefono));
            }
            // Only the name is required here. An empty phone still returns, as an empty telefono.
            if (nombre.isEmpty())
                throw AppError(QStringLiteral("Cliente no encontrado para esta mesa."));
            return {.nombre = nombre, .telefono = telefono, .telefono_raw = raw};
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en getClientDataForTable: ") +
                              errorText(error) + stackTraceSuffix());
            // The exception is rethrown as it is, so "Mesa no encontrada." reaches the caller
            // unchanged. run() turns any exception other than AppError into one.
            throw;
        }
    });
}

// Lists tables of type 8 with statusm 1 that carry both a name and a phone, ordered by name.
// Unlike getClientDataForTable, the phone is returned as stored, without the country-code rewrite.
QFuture<QList<ClienteFeria>> MySqlService::getFeriaClientsToNotify() {
    return run([this]() -> QList<ClienteFeria> {
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Buscando clientes de Feria para notificar (Nueva Lógica)"));
            const Lease connection(*this);
            const ResultSet result = connection->execute(QStringLiteral(
                "SELECT mesapvn, NOMBRER, TELEFONOR FROM mesaspv WHERE tipomesa = 8 AND "
                "statusm = 1 AND NOMBRER IS NOT NULL AND NOMBRER != '' AND TELEFONOR IS NOT "
                "NULL AND TELEFONOR != '' ORDER BY NOMBRER ASC"));
            QList<ClienteFeria> clientes;
            for (const Row &row : result.rows)
                clientes.append({.mesapvn = row[u"mesapvn"].toText(),
                                 .nombre = row[u"NOMBRER"].toText(),
                                 .telefono = row[u"TELEFONOR"].toText()});
            return clientes;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en getFeriaClientsToNotify: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al obtener la lista de clientes de feria: ") +
                           errorText(error));
        }
    });
}

QFuture<QString> MySqlService::findAndMarkNextFeriaTable() {
    return run([this]() -> QString {
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            // A table qualifies when it is type 8, has statusm 1, is not marked 4 (a null alerta
            // counts as 1 and so qualifies), and has no FACTESPERA account in maesfavea under its
            // code. LIMIT 1 claims one such table.
            diagnostics::line(QStringLiteral("DEBUG: Buscando próxima mesa de feria libre..."));
            // A table another kiosk has just claimed (alerta 4) has no open account yet until
            // that kiosk's order is written: skipping it keeps one table from two sales. The
            // row locks make a second kiosk wait for the first one's claim and then pass it by.
            const ResultSet result = connection->execute(QStringLiteral(
                "SELECT mp.mesapvn FROM mesaspv mp LEFT JOIN maesfavea mf ON mp.mesapvn = "
                "mf.codcli AND mf.nrofave = 'FACTESPERA' WHERE mp.tipomesa = 8 AND mp.statusm = "
                "1 AND COALESCE(mp.alerta, 1) <> 4 AND mf.codcli IS NULL LIMIT 1 FOR UPDATE"));
            // Throwing here, inside the transaction, rolls it back and so releases any locks the
            // select took.
            if (result.rows.isEmpty()) {
                diagnostics::line(QStringLiteral(
                    "DEBUG: Error - No hay mesas de feria (tipomesa=8) libres disponibles."));
                throw AppError(QStringLiteral(
                    "No hay mesas de feria libres. Por favor, libere una desde el sistema."));
            }
            const QString mesapvn = result.rows.first()[u"mesapvn"].toText();
            diagnostics::line(QStringLiteral("DEBUG: Mesa de feria encontrada y bloqueada: ") +
                              mesapvn);
            // The mark is written in the same transaction as the locking read, so it becomes
            // visible to other kiosks at the same moment the lock is released.
            connection->execute(QStringLiteral("UPDATE mesaspv SET alerta = 4 WHERE mesapvn = ?"),
                                {mesapvn});
            transaction.commit();
            diagnostics::line(QStringLiteral("DEBUG: Mesa %1 marcada y asignada.").arg(mesapvn));
            return mesapvn;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en findAndMarkNextFeriaTable: ") +
                              errorText(error) + stackTraceSuffix());
            throw;
        }
    });
}

// Claims a table the caller names. It makes the same checks as the query in
// findAndMarkNextFeriaTable, but one at a time so each failure gets its own message. Here a table
// also counts as a fair table when its ubicamesa is "feria" in any case, even if its type is not
// 8.
QFuture<void> MySqlService::markFeriaTable(const QString &mesapvn) {
    return run([this, mesapvn] {
        if (mesapvn.isEmpty())
            throw AppError(emptyTableCode);
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            // FOR UPDATE holds the table's row until commit or rollback. Two devices marking the
            // same table therefore take turns, and the second one finds alerta already at 4.
            const ResultSet table = connection->execute(
                QStringLiteral("SELECT statusm, tipomesa, ubicamesa, alerta FROM mesaspv WHERE "
                               "mesapvn = ? FOR UPDATE"),
                {mesapvn});
            if (table.rows.isEmpty())
                throw AppError(QStringLiteral("La mesa %1 no existe.").arg(mesapvn));
            const Row &row = table.rows.first();
            // The columns are read by position in the select-list order: 0 statusm, 1 tipomesa, 2
            // ubicamesa, 3 alerta. For example, tipomesa 3 with ubicamesa "FERIA" counts as a fair
            // table.
            const bool feria = parseInt(row[1]) == 8 ||
                               row[2].toText().compare(u"feria", Qt::CaseInsensitive) == 0;
            if (!feria || parseInt(row[0]) != 1)
                throw AppError(
                    QStringLiteral("La mesa %1 no es una mesa de feria disponible.").arg(mesapvn));
            // The kiosk's claim (or another floor device's) has no open account until its order
            // is written: the mark is what tells it.
            if (parseInt(row[3]) == 4)
                throw AppError(
                    QStringLiteral("La mesa %1 ya está siendo ocupada en otro dispositivo.")
                        .arg(mesapvn));
            const ResultSet account = connection->execute(
                QStringLiteral("SELECT codcli FROM maesfavea WHERE codcli = ? AND nrofave = "
                               "'FACTESPERA' LIMIT 1 FOR UPDATE"),
                {mesapvn});
            // An open FACTESPERA account under the table's code means an order is already written
            // there, so the table cannot be claimed again.
            if (!account.rows.isEmpty())
                throw AppError(
                    QStringLiteral("La mesa %1 ya tiene un pedido abierto.").arg(mesapvn));
            connection->execute(QStringLiteral("UPDATE mesaspv SET alerta = 4 WHERE mesapvn = ?"),
                                {mesapvn});
            transaction.commit();
            diagnostics::line(QStringLiteral("DEBUG: Mesa %1 marcada y asignada.").arg(mesapvn));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error en markFeriaTable: ") +
                              errorText(error) + stackTraceSuffix());
            throw;
        }
    });
}

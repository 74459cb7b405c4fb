#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

#include <QDateTime>

QFuture<QList<MesaPv>> MySqlService::getMesasPv() {
    return run([this]() -> QList<MesaPv> {
        try {
            const Lease connection(*this);
            const ResultSet result = connection->execute(QStringLiteral(
                "SELECT mp.mesapv, mp.permesapv, mp.filtrom, mp.statusm, mp.mesapvn, "
                "(SELECT COUNT(*) FROM maesfavea mf WHERE mf.codcli = mp.mesapvn AND "
                "mf.nrofave = 'FACTESPERA') AS ocupado, mp.alerta, mp.tipomesa, mp.ubicamesa, "
                "mp.origen_mesapvn, r.id_reserva, r.nombre_cliente, r.telefono_cliente, "
                "r.cantidad_personas, r.fecha_reserva, r.hora_reserva FROM mesaspv mp LEFT JOIN "
                "reserva r ON mp.mesapvn = r.mesapvn_fk AND r.estado = 'activa' ORDER BY "
                "mp.mesapv"));
            return MesaPv::fromRows(result.rows);
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR FATAL en getMesasPv: ") + errorText(error));
            throw;
        }
    });
}

QFuture<QList<MesaStatus>> MySqlService::getMesasStatus() {
    return run([this]() -> QList<MesaStatus> {
        const Lease connection(*this);
        const ResultSet result = connection->execute(QStringLiteral(
            "SELECT mp.mesapvn, mp.statusm, mp.alerta, mp.RESERVA, (SELECT COUNT(*) FROM "
            "maesfavea mf WHERE mf.codcli = mp.mesapvn AND mf.nrofave = 'FACTESPERA') AS ocupado "
            "FROM mesaspv mp WHERE mp.statusm = 1"));
        QList<MesaStatus> statuses;
        statuses.reserve(result.rows.size());
        for (const Row &row : result.rows)
            statuses.append({row[0].toText(), row[1].toVariant(), row[2].toVariant(),
                             row[3].toVariant(), row[4].toVariant()});
        return statuses;
    });
}

QFuture<void> MySqlService::cleanupInactiveGhostTables() {
    return run([this] {
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Iniciando limpieza de mesas fantasma inactivas..."));
            const Lease connection(*this);
            // Every floor runs this before each poll, so it must never wait on a lock: a DELETE
            // scanning the whole table would queue behind the table row of every order being
            // written (and of a tablet gone quiet in the middle of one) and stall the floor of
            // every device. The expired ghost tables are found by a plain read, which takes no
            // lock, and only those rows are deleted, the rule checked again as they are deleted.
            const QString expired = QStringLiteral(
                "tipomesa = 5 AND created_at < NOW() - INTERVAL 20 MINUTE AND mesapvn NOT IN ( "
                "SELECT CODCLI FROM maesfavea WHERE NROFAVE = 'FACTESPERA' )");
            const ResultSet found =
                connection->execute(QStringLiteral("SELECT id FROM mesaspv WHERE ") + expired);
            if (found.rows.isEmpty())
                return;
            std::vector<Value> ids;
            for (const Row &row : found.rows)
                ids.push_back(row[0]);
            const ResultSet result = connection->execute(
                QStringLiteral("DELETE FROM mesaspv WHERE id IN (%1) AND ")
                        .arg(placeholders(qsizetype(ids.size()))) +
                    expired,
                ids);
            if (result.affectedRows > 0)
                diagnostics::line(QStringLiteral("✅ DEBUG: Limpieza completada. Se eliminaron %1 "
                                                 "mesas fantasma inactivas y antiguas.")
                                      .arg(result.affectedRows));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en cleanupInactiveGhostTables: ") +
                              errorText(error));
        }
    });
}

namespace {
void requireMesapvn(const QString &mesapvn) {
    if (mesapvn.isEmpty())
        throw AppError(QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío"));
}
} // namespace

QFuture<void> MySqlService::clearMesaAlert(const QString &mesapvn) {
    return run([this, mesapvn] {
        requireMesapvn(mesapvn);
        try {
            diagnostics::line(QStringLiteral("DEBUG: Limpiando alerta para la mesa: ") + mesapvn);
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE mesaspv SET alerta = 1 WHERE mesapvn = ?"), {mesapvn});
            diagnostics::line(QStringLiteral("DEBUG: Alerta limpiada. Filas afectadas: %1")
                                  .arg(result.affectedRows));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al limpiar la alerta de la mesa: ") +
                              errorText(error) + stackTraceSuffix());
            throw AppError(QStringLiteral("Error al actualizar el estado de la mesa: ") +
                           errorText(error));
        }
    });
}

QFuture<void> MySqlService::clearReservation(const QString &mesapvn) {
    return run([this, mesapvn] {
        try {
            const Lease connection(*this);
            connection->execute(QStringLiteral("UPDATE reserva SET estado = 'completada' WHERE "
                                               "mesapvn_fk = ? AND estado = 'activa'"),
                                {mesapvn});
        } catch (const std::exception &error) {
            throw AppError(QStringLiteral("Error al activar la reserva: ") + errorText(error));
        }
    });
}

namespace {
// Inside the linking transaction, with the rows locked: the main table and every table to link
// must still be visible, unlinked, without other tables under them and without an open account.
// A floor loaded minutes ago, or another device linking the same tables the other way round,
// would otherwise hide tables for good.
void requireLinkable(MySqlConnection &connection, const QString &mainMesapvn,
                     const QStringList &mesapvns) {
    QStringList codes{mainMesapvn};
    for (const QString &code : mesapvns)
        if (!codes.contains(code))
            codes.append(code);
    std::vector<Value> parameters(codes.cbegin(), codes.cend());
    const QString in = placeholders(codes.size());
    const ResultSet tables = connection.execute(
        QStringLiteral("SELECT mesapvn, statusm, origen_mesapvn FROM mesaspv WHERE mesapvn IN (%1) "
                       "FOR UPDATE")
            .arg(in),
        parameters);
    // Next-key locks: no order can open on these tables until the link commits.
    const ResultSet open = connection.execute(
        QStringLiteral("SELECT codcli FROM maesfavea WHERE codcli IN (%1) AND nrofave = "
                       "'FACTESPERA' FOR UPDATE")
            .arg(in),
        parameters);
    const ResultSet groups = connection.execute(
        QStringLiteral("SELECT origen_mesapvn FROM mesaspv WHERE origen_mesapvn IN (%1) FOR UPDATE")
            .arg(in),
        parameters);
    QHash<QString, const Row *> found;
    for (const Row &row : tables.rows)
        found.insert(row[0].toText(), &row);
    QSet<QString> occupied;
    for (const Row &row : open.rows)
        occupied.insert(row[0].toText());
    QSet<QString> holding;
    for (const Row &row : groups.rows)
        holding.insert(row[0].toText());
    for (const QString &code : std::as_const(codes)) {
        const Row *row = found.value(code);
        if (!row)
            throw AppError(QStringLiteral("La mesa %1 ya no existe.").arg(code));
        if ((*row)[1].toInteger() != 1 || !(*row)[2].toText().trimmed().isEmpty())
            throw AppError(QStringLiteral("La mesa %1 ya está enlazada a otra mesa.").arg(code));
        if (occupied.contains(code))
            throw AppError(QStringLiteral("La mesa %1 ya tiene una orden abierta.").arg(code));
        if (code != mainMesapvn && holding.contains(code))
            throw AppError(QStringLiteral("La mesa %1 ya tiene mesas enlazadas.").arg(code));
    }
}
} // namespace

QFuture<void> MySqlService::linkEmptyTables(const QString &mainMesapvn,
                                            const QStringList &mesapvns) {
    return run([this, mainMesapvn, mesapvns] {
        if (mesapvns.isEmpty())
            throw AppError(QStringLiteral("No se seleccionaron mesas para enlazar."));
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            requireLinkable(*connection, mainMesapvn, mesapvns);
            for (const QString &mesapvn : mesapvns) {
                if (mesapvn == mainMesapvn)
                    continue;
                connection->execute(QStringLiteral("UPDATE mesaspv SET STATUSM = 0, "
                                                   "origen_mesapvn = ? WHERE mesapvn = ?"),
                                    {mainMesapvn, mesapvn});
            }
            transaction.commit();
            diagnostics::line(QStringLiteral("DEBUG: Mesas vacías enlazadas a %1 exitosamente.")
                                  .arg(mainMesapvn));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en linkEmptyTables: ") + errorText(error));
            throw;
        }
    });
}

QFuture<int> MySqlService::releaseMergedTables(const QString &mainMesapvn) {
    return run([this, mainMesapvn] {
        try {
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE mesaspv SET STATUSM = 1, origen_mesapvn = NULL WHERE "
                               "origen_mesapvn = ?"),
                {mainMesapvn});
            if (result.affectedRows > 0)
                diagnostics::line(QStringLiteral("DEBUG: Se liberaron %1 mesas unidas a %2.")
                                      .arg(result.affectedRows)
                                      .arg(mainMesapvn));
            return int(result.affectedRows);
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en releaseMergedTables: ") +
                              errorText(error));
            throw;
        }
    });
}

QFuture<void> MySqlService::liberarQrMesa(const QString &mesapvn) {
    return run([this, mesapvn] {
        requireMesapvn(mesapvn);
        try {
            diagnostics::line(QStringLiteral("DEBUG: Liberando QR para la mesa: ") + mesapvn);
            const Lease connection(*this);
            Transaction transaction(*connection);
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE mesaspv SET RESERVA = 9, alerta = 1 WHERE mesapvn = ?"),
                {mesapvn});
            if (result.affectedRows == 0)
                throw AppError(QStringLiteral("No se encontró la mesa para liberar el QR."));
            // A fair table released without an order (a sale that was never sent) keeps no
            // customer, or the next sale on it would notify the one before. While an order is
            // open the customer stays: the pick-up notice still needs them. The table's row is
            // locked by now, so an order being written on it is either seen or waits.
            const bool ordered =
                !connection
                     ->execute(QStringLiteral("SELECT codcli FROM maesfavea WHERE codcli = ? AND "
                                              "nrofave = 'FACTESPERA' LIMIT 1 LOCK IN SHARE MODE"),
                               {mesapvn})
                     .rows.isEmpty();
            if (!ordered)
                connection->execute(
                    QStringLiteral("UPDATE mesaspv SET NOMBRER = '', TELEFONOR = '', CEDULAR = '' "
                                   "WHERE mesapvn = ? AND (tipomesa = 8 OR ubicamesa = 'feria')"),
                    {mesapvn});
            transaction.commit();
            diagnostics::line(
                QStringLiteral("DEBUG: QR de la mesa %1 liberado. Filas afectadas: %2")
                    .arg(mesapvn, QString::number(result.affectedRows)));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al liberar QR de la mesa: ") +
                              errorText(error) + stackTraceSuffix());
            throw;
        }
    });
}

namespace {
// Separate accounts point to their table: moving the table's order alone would leave them, and
// their lines, to the next party at the table.
void requireNoSeparateAccounts(MySqlConnection &connection, const QString &source) {
    const ResultSet separate = connection.execute(
        QStringLiteral("SELECT g.mesapvn FROM mesaspv g JOIN maesfavea f ON f.CODCLI = g.mesapvn "
                       "AND f.NROFAVE = 'FACTESPERA' WHERE g.origen_mesapvn = ? AND g.tipomesa = "
                       "5 LIMIT 1 LOCK IN SHARE MODE"),
        {source});
    if (!separate.rows.isEmpty())
        throw AppError(QStringLiteral("La mesa %1 tiene cuentas separadas: devuelve sus ítems a la "
                                      "cuenta principal y elimínalas antes de cambiar de mesa.")
                           .arg(source));
}

// The destination of a moved order, locked: a visible table of the ordinary kind (not a linked
// table, a separate account, a delivery, open, fair or courtesy table) with neither an alert nor
// an active reservation, as the floor offers it. Its open account is checked after.
void requireFreePlainTable(MySqlConnection &connection, const QString &destination) {
    const ResultSet table = connection.execute(
        QStringLiteral("SELECT statusm, tipomesa, ubicamesa, alerta FROM mesaspv WHERE mesapvn = "
                       "? FOR UPDATE"),
        {destination});
    if (table.rows.isEmpty())
        throw AppError(QStringLiteral("La mesa %1 no existe.").arg(destination));
    const Row &row = table.rows.first();
    static const QList<qint64> specialKinds{2, 3, 5, 8, 9};
    const bool plain = parseInt(row[0]) == 1 && !specialKinds.contains(parseInt(row[1])) &&
                       row[2].toText().toLower() != QStringLiteral("feria") &&
                       parseInt(row[3]) == 1;
    const bool reserved = !connection
                               .execute(QStringLiteral("SELECT id_reserva FROM reserva WHERE "
                                                       "mesapvn_fk = ? AND estado = 'activa' "
                                                       "LIMIT 1 FOR UPDATE"),
                                        {destination})
                               .rows.isEmpty();
    if (!plain || reserved)
        throw AppError(
            QStringLiteral("La mesa %1 no está libre para recibir la orden.").arg(destination));
}
} // namespace

QFuture<void> MySqlService::changeOrderTable(const QString &codper, const QString &destination,
                                             const QString &source) {
    return run([this, codper, destination, source] {
        if (source == destination)
            return;
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Iniciando transacción para cambiar mesa de %1 a %2. Por: %3")
                    .arg(source, destination, codper));
            const Lease connection(*this);
            Transaction transaction(*connection);
            const ResultSet header = connection->execute(
                QStringLiteral("SELECT idmfave, obsven, codper FROM maesfavea WHERE codcli = ? "
                               "AND nrofave = 'FACTESPERA' LIMIT 1 FOR UPDATE"),
                {source});
            if (header.rows.isEmpty())
                throw AppError(
                    QStringLiteral("No se encontró la orden principal (maesfavea) para la mesa %1.")
                        .arg(source));
            requireFreePlainTable(*connection, destination);

            // Another device may have opened an account on the destination meanwhile: moving
            // onto it would leave two open accounts on one table. The locking read also keeps
            // a new one from being inserted there until this transaction ends.
            const ResultSet occupied = connection->execute(
                QStringLiteral("SELECT idmfave FROM maesfavea WHERE codcli = ? AND nrofave = "
                               "'FACTESPERA' LIMIT 1 FOR UPDATE"),
                {destination});
            if (!occupied.rows.isEmpty())
                throw AppError(
                    QStringLiteral("La mesa %1 ya tiene una orden abierta.").arg(destination));

            const Row &locked = header.rows.first();
            const QString observation =
                QStringLiteral("[%1 - %2] MOVIMIENTO: %3 -> %4.\r\n")
                    .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM HH:mm:ss")),
                         codper, source, destination) +
                locked[u"obsven"].toText();
            const ResultSet moved = connection->execute(
                QStringLiteral(
                    "UPDATE maesfavea SET codcli = ?, obsven = ?, codper = ? WHERE idmfave = ?"),
                {destination, observation, codper, locked[u"idmfave"]});
            if (moved.affectedRows == 0)
                throw AppError(QStringLiteral(
                    "Fallo al actualizar la cabecera (maesfavea) con el nuevo codcli."));
            connection->execute(QStringLiteral("UPDATE detafavea SET codcli = ? WHERE codcli = ? "
                                               "AND nrofave = 'FACTESPERA'"),
                                {destination, source});
            connection->execute(QStringLiteral("UPDATE mesaspv SET statusm = 1, alerta = 1, "
                                               "RESERVA = 1 WHERE mesapvn = ?"),
                                {source});
            // Checked with the source table's row now locked, as a new separate account of the
            // table locks it too: every account created before is seen, and none is created
            // until the move ends.
            requireNoSeparateAccounts(*connection, source);
            transaction.commit();
            diagnostics::line(QStringLiteral("DEBUG: Transacción completada con éxito. Orden "
                                             "movida de %1 a %2 y trazabilidad guardada.")
                                  .arg(source, destination));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en la transacción de cambio de mesa. Se "
                                             "hizo ROLLBACK. Error: ") +
                              errorText(error));
            throw;
        }
    });
}

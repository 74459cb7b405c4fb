#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

#include <QDateTime>

namespace {

constexpr int tipoFantasma = 5;

// The next separate account of `mesapvn` as a ghost table, inside the caller's transaction:
// its number follows the largest one among the tables that point to `mesapvn`.
QString insertNextGhostTable(MySqlConnection &connection, const QString &nombre,
                             const QString &mesapvn) {
    const ResultSet last = connection.execute(
        QStringLiteral("SELECT MAX(CAST(SUBSTRING_INDEX(mesapvn, '-', -1) AS UNSIGNED)) as "
                       "lastNum FROM mesaspv WHERE origen_mesapvn = ?"),
        {mesapvn});
    const qint64 lastNum = last.rows.isEmpty() ? 0 : parseInt(last.rows.first()[0]);
    const QString code = mesapvn + QLatin1Char('-') + QString::number(lastNum + 1);
    connection.execute(
        QStringLiteral("INSERT INTO mesaspv (mesapv, permesapv, mesapvn, tipomesa, statusm, "
                       "origen_mesapvn, ubicamesa, created_at) VALUES (?, ?, ?, 5, 1, ?, "
                       "'Fantasma', NOW())"),
        {code, nombre, code, mesapvn});
    return code;
}

const QString insertMovedLine = QStringLiteral(
    "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, "
    "ISCVEN, ICUI, DESSER, FECFACHAB, HORFACHAB, NROCOMR, TIPVEND) VALUES (?, 'FACTESPERA', ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

Value orZero(const Value &value) {
    return value.isNull() ? Value(0) : value;
}

Value orEmpty(const Value &value) {
    return value.isNull() ? Value(QString()) : value;
}

Value orValue(const Value &value, const QString &fallback) {
    return value.isNull() ? Value(fallback) : value;
}

// Totals of an account's open header from its lines; an account without lines gets zeros.
void recomputeAccount(MySqlConnection &connection, const QString &mesapvn, const QString &codper) {
    connection.execute(
        QStringLiteral(
            "UPDATE maesfavea m LEFT JOIN ( SELECT SUM(PREVEN * CANVEN) AS total_sub, "
            "SUM(PREVEN * CANVEN * (IVAVEN / 100)) as total_iva, SUM(CANVEN) AS total_items FROM "
            "detafavea WHERE CODCLI = ? AND NROFAVE = 'FACTESPERA' ) d ON 1=1 SET m.SUBTOTV = "
            "COALESCE(d.total_sub, 0), m.TOTIVAV = COALESCE(d.total_iva, 0), m.MTOEFE = "
            "COALESCE(d.total_sub, 0) + COALESCE(d.total_iva, 0), m.TOTCANV = "
            "COALESCE(d.total_items, 0), m.CODPER = ? WHERE m.CODCLI = ? AND m.NROFAVE = "
            "'FACTESPERA'"),
        {mesapvn, codper, mesapvn});
}

} // namespace

QFuture<QString> MySqlService::createSplitAccountMesa(const QString &nombre,
                                                      const QString &mesapvn) {
    return run([this, nombre, mesapvn] {
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            const QString code = insertNextGhostTable(*connection, nombre, mesapvn);
            transaction.commit();
            diagnostics::line(QStringLiteral("✅ DEBUG: Creada mesa fantasma en mesaspv: ") + code);
            return code;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en createSplitAccountMesa: ") +
                              errorText(error));
            throw;
        }
    });
}

QFuture<QString> MySqlService::createNewSplitAccount(const QString &nombre, const QString &codper,
                                                     const QString &mesapvn) {
    return run([this, nombre, codper, mesapvn] {
        const Lease connection(*this);
        Transaction transaction(*connection);
        const QString code = insertNextGhostTable(*connection, nombre, mesapvn);
        const QDateTime now = QDateTime::currentDateTime();
        const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
        connection->execute(
            QStringLiteral("INSERT INTO maesfavea ( codcli, nrofave, tipfave, obsven, mtoefe, "
                           "subtotv, totivav, codper, fecha, hora, fecfave, fecfavt, totcanv, "
                           "statusu, statusic ) VALUES (?, 'FACTESPERA', 99, ?, 0, 0, 0, ?, ?, ?, "
                           "?, ?, 0, 2, 1) ON DUPLICATE KEY UPDATE obsven = VALUES(obsven), "
                           "codper = VALUES(codper)"),
            {code, nombre, codper, today, now.toString(QStringLiteral("HH:mm:ss")), today, today});
        transaction.commit();
        return code;
    });
}

QFuture<void> MySqlService::moveItemsToSplitAccount(const QString &codper, const QString &destino,
                                                    const QList<ItemMove> &moves,
                                                    const QString &origen) {
    return run([this, codper, destino, moves, origen] {
        if (moves.isEmpty())
            return;
        const Lease connection(*this);
        Transaction transaction(*connection);
        const QDateTime now = QDateTime::currentDateTime();
        const QString fecha = now.toString(QStringLiteral("yyyy-MM-dd"));
        const QString hora = now.toString(QStringLiteral("HH:mm:ss"));
        for (const ItemMove &move : moves) {
            if (move.canven < 1)
                continue;
            const ResultSet lines = connection->execute(
                QStringLiteral("SELECT * FROM detafavea WHERE CODCLI = ? AND CODART = ? AND "
                               "NROFAVE = 'FACTESPERA'"),
                {origen, move.codart});
            if (lines.rows.isEmpty())
                throw AppError(QStringLiteral("El ítem %1 no existe en la cuenta de origen.")
                                   .arg(move.codart));
            qint64 available = 0;
            for (const Row &line : lines.rows)
                available += parseInt(line[u"CANVEN"]);
            if (available < move.canven)
                throw AppError(
                    QStringLiteral(
                        "Intentando mover más ítems (%1) de los disponibles (%2) para %3.")
                        .arg(move.canven)
                        .arg(available)
                        .arg(move.codart));

            // Every row of the article collapses into one, priced and noted as the first.
            const Row &first = lines.rows.first();
            const auto copied = [&](const QString &codcli, qint64 units, const Value &fecfachab,
                                    const Value &horfachab) -> std::vector<Value> {
                return {codcli,
                        move.codart,
                        units,
                        orZero(first[u"PREVEN"]),
                        orZero(first[u"PREVENR"]),
                        orZero(first[u"TIVAV"]),
                        orZero(first[u"IVAVEN"]),
                        orZero(first[u"ISCVEN"]),
                        orZero(first[u"ICUI"]),
                        orEmpty(first[u"DESSER"]),
                        fecfachab,
                        horfachab,
                        orEmpty(first[u"NROCOMR"]),
                        orZero(first[u"TIPVEND"])};
            };
            connection->execute(insertMovedLine + QStringLiteral(" ON DUPLICATE KEY UPDATE "
                                                                 "CANVEN = CANVEN + "
                                                                 "VALUES(CANVEN)"),
                                copied(destino, move.canven, fecha, hora));
            connection->execute(QStringLiteral("DELETE FROM detafavea WHERE CODCLI = ? AND "
                                               "CODART = ? AND NROFAVE = 'FACTESPERA'"),
                                {origen, move.codart});
            if (const qint64 remainder = available - move.canven; remainder >= 1)
                connection->execute(insertMovedLine,
                                    copied(origen, remainder, orValue(first[u"FECFACHAB"], fecha),
                                           orValue(first[u"HORFACHAB"], hora)));
        }
        recomputeAccount(*connection, origen, codper);
        recomputeAccount(*connection, destino, codper);
        transaction.commit();
    });
}

QFuture<void> MySqlService::deleteSplitAccount(const QString &mesapvn) {
    return run([this, mesapvn] {
        const Lease connection(*this);
        const ResultSet table = connection->execute(
            QStringLiteral("SELECT tipomesa FROM mesaspv WHERE mesapvn = ?"), {mesapvn});
        if (table.rows.isEmpty() || parseInt(table.rows.first()[0]) != tipoFantasma)
            throw AppError(QStringLiteral("La cuenta %1 no es una cuenta dividida válida y no "
                                          "puede ser eliminada.")
                               .arg(mesapvn));
        Transaction transaction(*connection);
        connection->execute(QStringLiteral("DELETE FROM detafavea WHERE codcli = ?"), {mesapvn});
        connection->execute(QStringLiteral("DELETE FROM maesfavea WHERE codcli = ?"), {mesapvn});
        connection->execute(QStringLiteral("DELETE FROM mesaspv WHERE mesapvn = ?"), {mesapvn});
        transaction.commit();
    });
}

QFuture<void> MySqlService::updateStatusIcForMesaAndSplits(const QString &mesapvn) {
    return run([this, mesapvn] {
        if (mesapvn.isEmpty()) {
            diagnostics::line(QStringLiteral(
                "ADVERTENCIA: Se intentó actualizar el statusic con un mesapvn vacío."));
            return;
        }
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: Actualizando statusic = 0 para la mesa %1 y sus divisiones.")
                    .arg(mesapvn));
            const Lease connection(*this);
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE maesfavea SET statusic = 0 WHERE NROFAVE = 'FACTESPERA' AND "
                               "CODCLI IN ( SELECT MESAPVN FROM mesaspv WHERE MESAPVN = ? OR "
                               "ORIGEN_MESAPVN = ? )"),
                {mesapvn, mesapvn});
            diagnostics::line(QStringLiteral("✅ DEBUG: statusic actualizado para %1 cuentas.")
                                  .arg(result.affectedRows));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en updateStatusIcForMesaAndSplits: ") +
                              errorText(error));
            throw;
        }
    });
}

QFuture<QList<Account>> MySqlService::getAllAccountsForMesa(const QString &mesapvn) {
    return run([this, mesapvn]() -> QList<Account> {
        if (mesapvn.isEmpty()) {
            diagnostics::line(
                QStringLiteral("DEBUG: Se solicitaron cuentas con un "
                               "originalMesaPvn vacío. Se devuelve una lista vacía."));
            return {};
        }
        try {
            // The connection goes back before the accounts are read, each on a connection of
            // its own: holding one while waiting for another lets a few of these calls at once
            // take every connection and wait for each other.
            const ResultSet tables = Lease(*this)->execute(
                QStringLiteral("SELECT mesapvn, origen_mesapvn, permesapv FROM mesaspv WHERE "
                               "mesapvn = ? OR origen_mesapvn = ? ORDER BY mesapv"),
                {mesapvn, mesapvn});
            if (tables.rows.isEmpty()) {
                const std::optional<Order> order = _getOrder(mesapvn);
                if (!order)
                    return {};
                return {{order->mesapvn, QStringLiteral("Cuenta Principal"), order->items,
                         order->total, true}};
            }
            QList<Account> accounts;
            for (const Row &table : tables.rows) {
                const QString code = table[u"mesapvn"].toText();
                if (code.isEmpty()) {
                    diagnostics::line(QStringLiteral("ADVERTENCIA: Se encontró una fila en "
                                                     "mesaspv con mesapvn vacío. Se ignora."));
                    continue;
                }
                const std::optional<Order> order = _getOrder(code);
                if (!order)
                    continue;
                const Value &name = table[u"permesapv"];
                accounts.append({code, name.isNull() ? QStringLiteral("Cuenta") : name.toText(),
                                 order->items, order->total, code == mesapvn});
            }
            return accounts;
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR en getAllAccountsForMesa: ") +
                              errorText(error));
            throw;
        }
    });
}

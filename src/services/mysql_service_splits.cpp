/*
 * Manages split accounts for a table. Each split is a "ghost" row in mesaspv whose origen_mesapvn
 * points back to the table. It has its own open header in maesfavea (NROFAVE 'FACTESPERA') and its
 * own lines in detafavea. Every public method runs its work through run(), returns a QFuture, and
 * leases a connection for that work alone. Writes that touch several tables go inside a
 * Transaction and are committed at the end. A move locks both headers, shifts units line by line,
 * and only then recomputes the totals of both accounts.
 */
#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

#include <QDateTime>
#include <QSet>
#include <optional>

namespace {

// The tipomesa that marks a ghost table; deleteSplitAccount only deletes tables of this type,
// while _insertNextGhostTable writes the literal 5, so the two must stay equal.
constexpr int tipoFantasma = 5;

// Creates a line on the destination's open order; its 14 placeholders follow the order of the
// values list in moveItemsToSplitAccount, with NROFAVE fixed.
const QString insertMovedLine = QStringLiteral(
    "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, IVAVEN, "
    "ISCVEN, ICUI, DESSER, FECFACHAB, HORFACHAB, NROCOMR, TIPVEND) VALUES (?, 'FACTESPERA', ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

// A null number becomes 0 on the new line, which equalLineAt's COALESCE(..., 0) also treats as
// equal, so later moves still find this line.
Value orZero(const Value &value) {
    return value.isNull() ? Value(0) : value;
}

// A null text becomes empty, matching COALESCE(DESSER, '') in equalLineAt.
Value orEmpty(const Value &value) {
    return value.isNull() ? Value(QString()) : value;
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

// Locks the open headers of both accounts of a move, in code order: moves between the same
// accounts, in either direction, take turns instead of deadlocking. Either account without an
// open header (another device deleted it) refuses the move, so no line is left without one.
void lockAccounts(MySqlConnection &connection, const QString &origen, const QString &destino) {
    const ResultSet open = connection.execute(
        QStringLiteral("SELECT CODCLI FROM maesfavea WHERE CODCLI IN (?, ?) AND NROFAVE = "
                       "'FACTESPERA' ORDER BY CODCLI FOR UPDATE"),
        {origen, destino});
    // Codes that came back locked; a missing one throws before any line of the move is read or
    // changed.
    QSet<QString> found;
    for (const Row &row : open.rows)
        found.insert(row[0].toText());
    // origen is checked first, so when both are missing the error names origen.
    for (const QString &code : {origen, destino})
        if (!found.contains(code))
            throw AppError(QStringLiteral("La cuenta %1 ya no tiene una orden abierta.").arg(code));
}

// The line of `mesapvn` that the units of line `idfave` join: same article, note, prices and
// taxes. Units moved back and forth thus return to their line instead of scattering.
std::optional<Value> equalLineAt(MySqlConnection &connection, const QString &mesapvn, int idfave) {
    // The self join reads the source line's values by its IDFAVE, and COALESCE lets NULL match 0
    // or ''. NROCOMR is not compared. If several lines match, the lowest IDFAVE wins. FOR UPDATE
    // locks that line before its CANVEN is raised.
    const ResultSet equal = connection.execute(
        QStringLiteral(
            "SELECT d.IDFAVE FROM detafavea d JOIN detafavea s ON s.IDFAVE = ? WHERE d.CODCLI = ? "
            "AND d.NROFAVE = 'FACTESPERA' AND d.CODART = s.CODART AND COALESCE(d.DESSER, '') = "
            "COALESCE(s.DESSER, '') AND COALESCE(d.PREVEN, 0) = COALESCE(s.PREVEN, 0) AND "
            "COALESCE(d.PREVENR, 0) = COALESCE(s.PREVENR, 0) AND COALESCE(d.TIVAV, 0) = "
            "COALESCE(s.TIVAV, 0) AND COALESCE(d.IVAVEN, 0) = COALESCE(s.IVAVEN, 0) AND "
            "COALESCE(d.ISCVEN, 0) = COALESCE(s.ISCVEN, 0) AND COALESCE(d.ICUI, 0) = "
            "COALESCE(s.ICUI, 0) AND COALESCE(d.TIPVEND, 0) = COALESCE(s.TIPVEND, 0) ORDER BY "
            "d.IDFAVE LIMIT 1 FOR UPDATE"),
        {idfave, mesapvn});
    // No equal line: the caller inserts a new one instead.
    if (equal.rows.isEmpty())
        return std::nullopt;
    return equal.rows.first()[0];
}

} // namespace

// The next separate account of `mesapvn` as a ghost table: its number follows the largest one
// among the tables that point to `mesapvn`.
QString MySqlService::_insertNextGhostTable(MySqlConnection &connection, const QString &nombre,
                                            const QString &mesapvn) {
    // The number after the last '-' of each ghost code, cast to an integer. Example: "M1-1" and
    // "M1-3" give 3, so the next code is "M1-4". Because the maximum is used, a deleted middle
    // number is never reused, but deleting the highest one frees it again.
    const ResultSet last = connection.execute(
        QStringLiteral("SELECT MAX(CAST(SUBSTRING_INDEX(mesapvn, '-', -1) AS UNSIGNED)) as "
                       "lastNum FROM mesaspv WHERE origen_mesapvn = ?"),
        {mesapvn});
    const qint64 lastNum = last.rows.isEmpty() ? 0 : parseInt(last.rows.first()[0]);
    const QString code = mesapvn + QLatin1Char('-') + QString::number(lastNum + 1);
    // mesapv and mesapvn both get the new code, and origen_mesapvn links it to the table;
    // updateStatusIcForMesaAndSplits and getAllAccountsForMesa find splits by that link.
    connection.execute(
        QStringLiteral("INSERT INTO mesaspv (mesapv, permesapv, mesapvn, tipomesa, statusm, "
                       "origen_mesapvn, ubicamesa, created_at) VALUES (?, ?, ?, 5, 1, ?, "
                       "'Fantasma', NOW())"),
        {code, nombre, code, mesapvn});
    return code;
}

QFuture<QString> MySqlService::createSplitAccountMesa(const QString &nombre,
                                                      const QString &mesapvn) {
    // Unlike createNewSplitAccount, this takes no lock on the table's row and writes no open
    // header. A failure is logged and rethrown so the future carries it.
    return run([this, nombre, mesapvn] {
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            const QString code = _insertNextGhostTable(*connection, nombre, mesapvn);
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
    // Creates the ghost table and its open header in one transaction, so neither exists without
    // the other.
    return run([this, nombre, codper, mesapvn] {
        const Lease connection(*this);
        Transaction transaction(*connection);
        // The table's row is locked while the next number is taken: a second creation for the
        // table waits here and then sees this one's ghost table.
        if (connection
                ->execute(
                    QStringLiteral("SELECT mesapvn FROM mesaspv WHERE mesapvn = ? FOR UPDATE"),
                    {mesapvn})
                .rows.isEmpty())
            throw AppError(QStringLiteral("La mesa %1 no existe.").arg(mesapvn));
        const QString code = _insertNextGhostTable(*connection, nombre, mesapvn);
        // One timestamp feeds fecha, fecfave and fecfavt, so the three dates always agree.
        const QDateTime now = QDateTime::currentDateTime();
        const QString today = now.toString(QStringLiteral("yyyy-MM-dd"));
        // The header starts with zero totals. If a header already exists for the code, ON
        // DUPLICATE KEY only replaces obsven and codper and keeps its totals.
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
        // Moving within one account must be skipped. Otherwise equalLineAt finds the source line
        // itself: moving all 2 units of a line would raise it to 4 and then delete it, losing the
        // units.
        if (moves.isEmpty() || origen == destino)
            return;
        const Lease connection(*this);
        Transaction transaction(*connection);
        // Both headers are locked before any line is read, so no other move on these accounts
        // interleaves with this one.
        lockAccounts(*connection, origen, destino);
        const QDateTime now = QDateTime::currentDateTime();
        const QString fecha = now.toString(QStringLiteral("yyyy-MM-dd"));
        const QString hora = now.toString(QStringLiteral("HH:mm:ss"));
        for (const ItemMove &move : moves) {
            // Zero or negative quantities are skipped silently rather than refused.
            if (move.canven < 1)
                continue;
            // The units are counted on the row as it is now, not as the screen last saw it.
            const ResultSet lines = connection->execute(
                QStringLiteral("SELECT * FROM detafavea WHERE IDFAVE = ? AND CODCLI = ? AND "
                               "CODART = ? AND NROFAVE = 'FACTESPERA' FOR UPDATE"),
                {move.idfave, origen, move.codart});
            // The line must still belong to origen with the same article. Otherwise the whole move
            // fails, including entries already handled.
            if (lines.rows.isEmpty())
                throw AppError(QStringLiteral("El ítem %1 no existe en la cuenta de origen.")
                                   .arg(move.codart));
            const Row &line = lines.rows.first();
            const qint64 available = parseInt(line[u"CANVEN"]);
            // Example: 3 units on the row and 5 requested throws, even if the screen showed 5.
            if (available < move.canven)
                throw AppError(
                    QStringLiteral(
                        "Intentando mover más ítems (%1) de los disponibles (%2) para %3.")
                        .arg(move.canven)
                        .arg(available)
                        .arg(move.codart));

            // Units join an equal destination line when one exists. A new line instead gets this
            // move's fecha and hora as its order time.
            if (const std::optional<Value> equal = equalLineAt(*connection, destino, move.idfave))
                connection->execute(
                    QStringLiteral("UPDATE detafavea SET CANVEN = CANVEN + ? WHERE IDFAVE = ?"),
                    {move.canven, *equal});
            else
                connection->execute(insertMovedLine,
                                    {destino, move.codart, move.canven, orZero(line[u"PREVEN"]),
                                     orZero(line[u"PREVENR"]), orZero(line[u"TIVAV"]),
                                     orZero(line[u"IVAVEN"]), orZero(line[u"ISCVEN"]),
                                     orZero(line[u"ICUI"]), orEmpty(line[u"DESSER"]), fecha, hora,
                                     orEmpty(line[u"NROCOMR"]), orZero(line[u"TIPVEND"])});
            // What stays keeps its row, and with it its time of ordering.
            if (available > move.canven)
                connection->execute(
                    QStringLiteral("UPDATE detafavea SET CANVEN = ? WHERE IDFAVE = ?"),
                    {available - move.canven, move.idfave});
            else
                connection->execute(QStringLiteral("DELETE FROM detafavea WHERE IDFAVE = ?"),
                                    {move.idfave});
        }
        // Totals are recomputed once after all entries, and both headers take the caller's codper.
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
        // The type is checked before the transaction, and only ghost tables pass, so a main table
        // or an unknown code is refused.
        if (table.rows.isEmpty() || parseInt(table.rows.first()[0]) != tipoFantasma)
            throw AppError(QStringLiteral("La cuenta %1 no es una cuenta dividida válida y no "
                                          "puede ser eliminada.")
                               .arg(mesapvn));
        Transaction transaction(*connection);
        // Lines go first, then the header, then the table row. Lines are removed by codcli alone,
        // whatever their NROFAVE.
        connection->execute(QStringLiteral("DELETE FROM detafavea WHERE codcli = ?"), {mesapvn});
        connection->execute(QStringLiteral("DELETE FROM maesfavea WHERE codcli = ?"), {mesapvn});
        connection->execute(QStringLiteral("DELETE FROM mesaspv WHERE mesapvn = ?"), {mesapvn});
        transaction.commit();
    });
}

QFuture<void> MySqlService::updateStatusIcForMesaAndSplits(const QString &mesapvn) {
    return run([this, mesapvn] {
        // An empty code only logs; the future completes normally without error.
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
            // A single statement with no transaction. It clears statusic on the open headers of
            // the table and of every ghost table whose origen_mesapvn names it.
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
            // A code with no row in mesaspv falls back to its order alone, shown as the main
            // account; with no order either, the list is empty.
            if (tables.rows.isEmpty()) {
                const std::optional<Order> order = _getOrder(mesapvn);
                if (!order)
                    return {};
                return {{order->mesapvn, QStringLiteral("Cuenta Principal"), order->items,
                         order->total, true}};
            }
            QList<Account> accounts;
            // Accounts follow mesapv order. A table without an order is left out. A null name
            // shows as "Cuenta", and only the requested code is flagged as main.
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

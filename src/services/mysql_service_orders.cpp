/*
 * Writes and reads a table's open account ('FACTESPERA') and its kitchen tickets in the maesfavea
 * header table and the detafavea line table. Each public method hands its work to run() and
 * returns a QFuture. Order creation goes through _writePreOrder, which retries whole transactions
 * on server conflicts and calls writePreOrder for each attempt. An attempt locks the nrofvcm
 * counter, locks and de-duplicates the open account, validates and prices the items, writes the
 * lines twice (account and ticket), writes or refreshes the headers, and raises the counter last.
 * When a COMMIT's answer is lost, _savedDespiteFailedCommit looks for the ticket on a fresh lease
 * before anything is retried or reported. The other writers work on the same open account rows,
 * most of them inside one Transaction on a leased connection.
 */
#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>

namespace {

// Counts the attempts of one order creation, the first included. After a failure the wait is 1 s,
// then 2 s. A third failure is thrown to the caller.
constexpr int maxAttempts = 3;
// Goes into the tipfave column of an open account header. tipoComanda marks a ticket header, and
// the literal 17 and 99 in the SQL below are these same values.
constexpr int tipoCuentaAbierta = 99;
constexpr int tipoComanda = 17;
// Written to statusu on every header the order creation writes. addItemsToExistingOrder writes the
// same 2 as a literal.
constexpr int statusuSistema = 2;
// Upper bound in checkedIvaType: a tax type above it, or below zero, is read as 0.
constexpr int highestIvaType = ivatype::sinIva;
// Amounts written by the order creation stay within what the ERP's money columns hold.
constexpr double maxAmount = 99'999'999.99;
// nrofave of a table's open account and of its lines. Each kitchen ticket carries its own tracking
// number in that column instead.
const QString cuentaAbierta = QStringLiteral("FACTESPERA");

// Server conflicts that a new attempt may not meet again: too many connections, lock wait
// timeout, deadlock, a refused or a lost connection. MariaDB Connector/C reports a refused or
// unreachable TCP server as 2002 where other clients say 2003.
constexpr int retryableCodes[] = {1040, 1205, 1213, 2002, 2003, 2006, 2013};
// The connection went away while a statement was on its way: the server may have run it or not.
constexpr int lostConnectionCodes[] = {2006, 2013};

// Thrown when the outcome of a commit cannot be checked. _writePreOrder puts it in place of the
// server error text; addItemsToExistingOrder throws it on its own.
const QString commitUncertain =
    QStringLiteral("No se pudo confirmar si la orden se guardó: se perdió la conexión al "
                   "confirmarla. Revise la mesa antes de volver a enviarla.");

// Line write of writePreOrder, with 15 parameters in column order. On a duplicate key the listed
// columns take the new values, so canven is replaced rather than added to. codcli, nrofave and
// codart stay as they were.
const QString upsertLine = QStringLiteral(
    "INSERT INTO detafavea ( codcli, nrofave, codart, canven, preven, prevenr, tivav, ivaven, "
    "iscven, icui, desser, fecfachab, horfachab, NROCOMR, tipvend ) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?) ON DUPLICATE KEY UPDATE canven = VALUES(canven), preven = "
    "VALUES(preven), prevenr = VALUES(prevenr), tivav = VALUES(tivav), ivaven = VALUES(ivaven), "
    "iscven = VALUES(iscven), icui = VALUES(icui), desser = VALUES(desser), fecfachab = "
    "VALUES(fecfachab), horfachab = VALUES(horfachab), NROCOMR = VALUES(NROCOMR), tipvend = "
    "VALUES(tipvend)");

// Line write of addItemsToExistingOrder into the open account, with 14 parameters and no tipvend.
// On an existing key only canven changes, summed with the new units, so the line keeps its price
// and note.
const QString addToOpenLine = QStringLiteral(
    "INSERT INTO detafavea ( codcli, nrofave, codart, canven, preven, prevenr, tivav, ivaven, "
    "iscven, icui, desser, fecfachab, horfachab, NROCOMR ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?) ON DUPLICATE KEY UPDATE canven = canven + VALUES(canven)");

// Plain insert of a ticket's copy of a line, with 15 parameters. A duplicate key makes it fail,
// and the whole transaction rolls back.
const QString insertTicketLine = QStringLiteral(
    "INSERT INTO detafavea ( codcli, nrofave, codart, canven, preven, prevenr, tivav, ivaven, "
    "iscven, icui, desser, fecfachab, horfachab, NROCOMR, tipvend ) VALUES (?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?)");

// Keeps an amount inside 0..maxAmount: -5 gives 0 and 1e9 gives 99999999.99. Only the money values
// writePreOrder binds pass through it, never quantities.
double clampAmount(double amount) {
    return std::clamp(amount, 0.0, maxAmount);
}

// Rounds to four decimals by way of text: 1.23456 becomes "1.2346". Each line total and line tax
// is rounded before it is summed.
double round4(double value) {
    return QString::number(value, 'f', 4).toDouble();
}

// "CM" + series + the next counter value, at least two digits.
QString trackingNumber(const QString &serie, qint64 counter) {
    // Series "A" with counter 7 gives "CMA08", and counter 99 gives "CMA100", because the width is
    // a minimum. The number is counter + 1 because the stored value is the last one used, and the
    // stored value is raised only at the end of the transaction.
    return QStringLiteral("CM") + serie +
           QStringLiteral("%1").arg(counter + 1, 2, 10, QLatin1Char('0'));
}

// The last ticket number used, with the counter row locked until the transaction ends so
// devices sending at the same time get consecutive numbers.
qint64 lockCounter(MySqlConnection &connection) {
    const ResultSet result =
        connection.execute(QStringLiteral("SELECT nrofvcm FROM numeros FOR UPDATE"));
    // A missing row or a NULL value throws before any order row is written, so the caller's
    // transaction rolls back with nothing to undo but its locks.
    if (result.rows.isEmpty() || result.rows.first()[0].isNull())
        throw AppError(QStringLiteral("No se encontró el contador nrofvcm"));
    return parseInt(result.rows.first()[0]);
}

// What the order writers need from articulos: the tax type, as the chosen IvaReading reads it, and
// preart1, which each line stores as its preven.
struct Article {
    int ivaType = 0;
    double price = 0.0; // preart1
};

// found is only logged; lookups go through byCode. An item whose code is absent from byCode is an
// unknown article.
struct Articles {
    QStringList found; // codes in the order the server returned them
    QHash<QString, Article> byCode;
};

using IvaReading = int (*)(const QString &codart, const Value &iva);

// True only for the three numeric kinds. Any other kind the Value holds is refused, so
// checkedIvaType turns it into 0 with a log line.
bool isNumber(const Value &value) {
    return value.holds<qint64>() || value.holds<double>() || value.holds<Value::Decimal>();
}

// Tax types 0 to 6; anything else counts as untaxed, with a warning.
int checkedIvaType(const QString &codart, const Value &iva) {
    // A NULL tax type gives 0 silently, unlike the two cases below, which log first.
    if (iva.isNull())
        return 0;
    if (!isNumber(iva)) {
        diagnostics::line(
            QStringLiteral("DEBUG: Error: Valor de IVA no numérico para codart %1: %2")
                .arg(codart, iva.toText()));
        return 0;
    }
    const std::optional<qint64> type = iva.toInteger();
    // A value toInteger cannot convert, a negative one, or one above highestIvaType all fall
    // through to 0 with a warning, e.g. -1.
    if (type && *type >= 0 && *type <= highestIvaType)
        return int(*type);
    diagnostics::line(
        QStringLiteral("DEBUG: Advertencia: Valor de IVA inválido para codart %1: %2. Usando 0.")
            .arg(codart, iva.toText()));
    return 0;
}

// Reader used by addItemsToExistingOrder: whatever parseInt makes of the column, with no range
// check and no log line.
int truncatedIvaType(const QString &, const Value &iva) {
    return int(parseInt(iva));
}

// Item codes in item order, duplicates kept. readArticles binds one placeholder per entry.
QStringList codesOf(const QList<PreOrderItem> &items) {
    QStringList codes;
    for (const PreOrderItem &item : items)
        codes << item.codart;
    return codes;
}

// Tax type and base price of the items' articles; a code that occurs twice is bound twice.
Articles readArticles(MySqlConnection &connection, const QStringList &codes, IvaReading ivaOf) {
    // One bound value per code, matching placeholders(codes.size()), so three items give an IN
    // list of three placeholders with three values.
    std::vector<Value> parameters(codes.cbegin(), codes.cend());
    const ResultSet result = connection.execute(
        QStringLiteral("SELECT codart, iva, preart1 FROM articulos WHERE codart IN (%1)")
            .arg(placeholders(codes.size())),
        parameters);
    Articles articles;
    for (const Row &row : result.rows) {
        const QString codart = row[0].toText();
        articles.found << codart;
        // ivaOf runs once per returned row. A later row with the same codart replaces the earlier
        // one in byCode while found lists both.
        articles.byCode.insert(codart, {ivaOf(codart, row[1]), parseNum(row[2])});
    }
    return articles;
}

// An item with what the database says about its article.
struct PricedItem {
    // A reference into the caller's items list, so a PricedItem must not outlive that list. In
    // writePreOrder both live for the whole call.
    const PreOrderItem &item;
    Article article;
    // Percent from the loaded IvaRates for the article's tax type. The line tax is rate / 100 ×
    // line total.
    double rate = 0.0; // percent
};

// Header amounts accumulated over the lines by tax type.
struct Totals {
    // subtotv takes every line's base amount whatever its tax type. The fields below split that
    // amount, and its tax, by type.
    double subtotv = 0.0;
    double totexev = 0.0;
    double totexcv = 0.0;
    double subtotiv = 0.0;
    double subtotvg = 0.0;
    double subtotvr = 0.0;
    double subtotva = 0.0;
    double ivatotvg = 0.0;
    double ivatotvr = 0.0;
    double ivatotva = 0.0;
    // Unlike taxes(), this also takes the whole line total of sinIva lines. writePreOrder returns
    // it as totivav, and no header column receives it.
    double resultIva = 0.0; // the result's "totivav"
    // Sum of canven. A new account header writes header.totcanv instead, while a refreshed account
    // writes this value from openAccountTotals.
    qint64 totitem = 0;

    // Example: a general line of 30.0 with 4.8 of tax adds 30 to subtotv and subtotvg, and 4.8 to
    // ivatotvg and resultIva. A type outside the six cases still adds to subtotv but to nothing
    // else.
    void add(int ivaType, double lineTotal, double tax) {
        subtotv += lineTotal;
        switch (ivaType) {
        case ivatype::exento:
            totexev += lineTotal;
            subtotiv += lineTotal;
            break;
        case ivatype::general:
            subtotvg += lineTotal;
            ivatotvg += tax;
            resultIva += tax;
            break;
        case ivatype::reducido:
            subtotvr += lineTotal;
            ivatotvr += tax;
            resultIva += tax;
            break;
        case ivatype::adicional:
            subtotva += lineTotal;
            ivatotva += tax;
            resultIva += tax;
            break;
        case ivatype::excluido:
            totexcv += lineTotal;
            subtotiv += lineTotal;
            break;
        case ivatype::sinIva:
            subtotiv += lineTotal;
            resultIva += lineTotal;
            break;
        default:
            break;
        }
    }

    // Tax of the three taxed types only. Headers write it as totivav and add it to subtotv for
    // mtoefe: 30 + 4.8 gives 34.8.
    double taxes() const { return ivatotvg + ivatotvr + ivatotva; }
};

// "dd/MM/yyyy" rewritten as "yyyy-MM-dd"; "yyyy-MM-dd" as it is.
QString isoDate(const QString &fecha) {
    // Static, so each pattern is compiled once. Both patterns are anchored, so a trailing space or
    // a time part matches neither and throws.
    static const QRegularExpression dayFirst(QStringLiteral(R"(^(\d{2})/(\d{2})/(\d{4})$)"));
    static const QRegularExpression iso(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}$)"));
    // Captures 3, 2 and 1 become year, month and day.
    if (const QRegularExpressionMatch match = dayFirst.match(fecha); match.hasMatch())
        return QStringLiteral("%1-%2-%3")
            .arg(match.captured(3), match.captured(2), match.captured(1));
    if (iso.match(fecha).hasMatch())
        return fecha;
    // Runs after the counter and the account are locked, so the throw rolls back the attempt,
    // including the duplicate cleanup already done.
    throw AppError(QStringLiteral("Formato de fecha inválido: ") + fecha);
}

// The header columns written by the order creation, in statement order. A kitchen ticket also
// writes statusic. An existing row of the same key takes every value but its key.
QString headerUpsert(bool ticket) {
    // The 26 columns both header kinds share. Their order must match the values vector in
    // writePreOrder's writeHeader, which lists the same 26 values before statusic and statusu.
    QStringList columns = {
        QStringLiteral("codcli"),     QStringLiteral("nrofave"),  QStringLiteral("tipfave"),
        QStringLiteral("obsven"),     QStringLiteral("fecfave"),  QStringLiteral("fecfavt"),
        QStringLiteral("fecha"),      QStringLiteral("hora"),     QStringLiteral("mtoefe"),
        QStringLiteral("totcanv"),    QStringLiteral("totexev"),  QStringLiteral("totexcv"),
        QStringLiteral("totivav"),    QStringLiteral("subtotv"),  QStringLiteral("subtotiv"),
        QStringLiteral("subtoticui"), QStringLiteral("toticui"),  QStringLiteral("totiscvr"),
        QStringLiteral("totiscvp"),   QStringLiteral("subtotvg"), QStringLiteral("subtotvr"),
        QStringLiteral("subtotva"),   QStringLiteral("ivatotvg"), QStringLiteral("ivatotvr"),
        QStringLiteral("ivatotva"),   QStringLiteral("codper")};
    if (ticket)
        columns << QStringLiteral("statusic");
    // statusu is always last, after statusic on a ticket: an account header has 27 columns and a
    // ticket 28.
    columns << QStringLiteral("statusu");
    QStringList updates;
    // The three key columns are left out of the update list, so a key hit rewrites the other 24
    // columns of an account header or 25 of a ticket.
    for (const QString &column : std::as_const(columns))
        if (column != u"codcli" && column != u"nrofave" && column != u"tipfave")
            updates << QStringLiteral("%1 = VALUES(%1)").arg(column);
    // placeholders gets the same count as the column list, so the number of ? always matches the
    // column names.
    return QStringLiteral("INSERT INTO maesfavea ( %1 ) VALUES (%2) ON DUPLICATE KEY UPDATE %3")
        .arg(columns.join(QStringLiteral(", ")), placeholders(columns.size()),
             updates.join(QStringLiteral(", ")));
}

// Whether `mesapvn` is an active table, whose row then stays locked until the transaction
// ends: orders for one table take turns from here on, so each sees the open account the one
// before it wrote.
bool lockActiveTable(MySqlConnection &connection, const QString &mesapvn) {
    // An empty result means the table is missing or its statusm is not 1. _writePreOrder then
    // tries the separate account path or throws.
    return !connection
                .execute(QStringLiteral("SELECT mesapvn FROM mesaspv WHERE mesapvn = ? AND "
                                        "statusm = 1 FOR UPDATE"),
                         {mesapvn})
                .rows.isEmpty();
}

// The duplicate cleanup once the table's open headers are read, newest first: the newest
// stays, the others go, and when some kitchen ticket of the table was written twice, so do its
// tickets left without lines. The lines cannot be told apart by header, so they all stay.
void removeDuplicateOpenAccounts(MySqlConnection &connection, const QString &mesapvn,
                                 const QList<Row> &headers) {
    // With one header or none there is nothing to clean, and the ticket cleanup below is skipped
    // as well.
    if (headers.size() <= 1) {
        diagnostics::line(
            QStringLiteral("DEBUG: [Limpieza] No se encontraron duplicados de FACTESPERA."));
        return;
    }
    QStringList ids;
    std::vector<Value> parameters = {mesapvn};
    // mid(1) skips the first, newest row, which stays. Both callers put idmfave in column 0.
    // Example: ids 42, 40 and 37 bind {mesapvn, 40, 37} with a two-placeholder IN list.
    for (const Row &row : headers.mid(1)) {
        ids << row[0].toText();
        parameters.push_back(row[0]);
    }
    diagnostics::line(QStringLiteral("DEBUG: [Limpieza] Eliminando %1 cabeceras FACTESPERA "
                                     "(IDs: [%2]) y sus detalles.")
                          .arg(ids.size())
                          .arg(ids.join(QStringLiteral(", "))));
    // codcli and nrofave in the WHERE keep the delete inside this table's open account.
    connection.execute(QStringLiteral("DELETE FROM maesfavea WHERE codcli = ? AND nrofave = "
                                      "'FACTESPERA' AND idmfave IN (%1)")
                           .arg(placeholders(ids.size())),
                       parameters);

    // Only whether groups exist matters. The rows do not pick what is deleted below.
    const ResultSet repeated = connection.execute(
        QStringLiteral("SELECT nrofave, fecha, hora, COUNT(*) as total FROM maesfavea WHERE "
                       "codcli = ? AND tipfave = 17 GROUP BY nrofave, fecha, hora HAVING "
                       "total > 1 ORDER BY fecha DESC, hora DESC"),
        {mesapvn});
    if (!repeated.rows.isEmpty()) {
        diagnostics::line(
            QStringLiteral("DEBUG: [Limpieza] Procesando %1 grupos de comandas duplicadas.")
                .arg(repeated.rows.size()));
        // Removes every ticket header of this table that has no line with its codcli and nrofave,
        // not only those in the repeated groups. Tickets with lines stay.
        const ResultSet removed = connection.execute(
            QStringLiteral("DELETE m FROM maesfavea m LEFT JOIN detafavea d ON m.nrofave = "
                           "d.nrofave AND m.codcli = d.codcli WHERE m.tipfave = 17 AND "
                           "m.codcli = ? AND d.codcli IS NULL"),
            {mesapvn});
        if (removed.affectedRows > 0)
            diagnostics::line(QStringLiteral("DEBUG: [Limpieza] Eliminadas %1 comandas vacías.")
                                  .arg(removed.affectedRows));
    }
    diagnostics::line(QStringLiteral("DEBUG: [Limpieza] Proceso finalizado."));
}

// The table's open account, locked. The same read finds the duplicate headers an older client
// may have left, and they are cleaned up here, inside the order's transaction: the order
// pays no transaction of its own for the cleanup, and the lines join the header that stays.
std::optional<Value> lockOpenAccount(MySqlConnection &connection, const QString &mesapvn) {
    diagnostics::line(QStringLiteral("DEBUG: [Limpieza] Buscando duplicados para la mesa: ") +
                      mesapvn);
    // FOR UPDATE holds the open headers before they are deleted or refreshed, so a second order on
    // the table waits here. The sort matches the one in _cleanupDuplicateOrders, so both keep the
    // same header.
    const ResultSet open = connection.execute(
        QStringLiteral("SELECT IDMFAVE FROM maesfavea WHERE CODCLI = ? AND NROFAVE = "
                       "'FACTESPERA' ORDER BY FECFAVE DESC, HORA DESC, IDMFAVE DESC FOR UPDATE"),
        {mesapvn});
    removeDuplicateOpenAccounts(connection, mesapvn, open.rows);
    if (open.rows.isEmpty())
        return std::nullopt;
    // The kept header's idmfave. The delete does not touch the rows already read, so the first row
    // is still the survivor.
    return open.rows.first()[0];
}

// The totals of all the open lines of a table, accumulated as the order creation does.
Totals openAccountTotals(MySqlConnection &connection, const QString &mesapvn) {
    // Reads every FACTESPERA line, including those writePreOrder has just written in this
    // transaction, so the totals cover the older lines plus this batch.
    const ResultSet lines = connection.execute(
        QStringLiteral("SELECT PREVEN, CANVEN, TIVAV, IVAVEN FROM detafavea WHERE CODCLI = ? AND "
                       "NROFAVE = 'FACTESPERA'"),
        {mesapvn});
    Totals totals;
    for (const Row &row : lines.rows) {
        const qint64 units = parseInt(row[1]);
        const double lineTotal = round4(parseNum(row[0]) * double(units));
        // Uses each line's stored TIVAV and IVAVEN rather than the loaded rates. Example: 2 × 5.0
        // with IVAVEN 12 adds 10.0, with a tax of 1.2.
        totals.add(int(parseInt(row[2])), lineTotal, round4(parseNum(row[3]) / 100.0 * lineTotal));
        totals.totitem += units;
    }
    return totals;
}

// Steps of one attempt of createPreOrder once the account's table row is locked: validation,
// totals, the counter, both sets of lines, both headers. The lines go to `mesapvn`, joining
// its open account when it has one.
PreOrderResult writePreOrder(MySqlConnection &connection, const QString &mesapvn,
                             const PreOrderHeader &header, const QList<PreOrderItem> &items,
                             const IvaRates &rates, const QString &serie) {
    // The counter is locked before any other order row: taken later, a device holding a gap
    // of the order tables while it waits for the counter deadlocks with the device that holds
    // the counter and writes into that gap.
    const qint64 counter = lockCounter(connection);
    // The duplicate cleanup runs inside this call. Its deletes belong to the attempt and roll back
    // with it.
    const std::optional<Value> openAccount = lockOpenAccount(connection, mesapvn);

    const QStringList codes = codesOf(items);
    diagnostics::line(QStringLiteral("DEBUG: Validando artículos: ") +
                      codes.join(QStringLiteral(", ")));
    // checkedIvaType turns a bad tax type into 0 rather than failing the order.
    const Articles articles = readArticles(connection, codes, checkedIvaType);
    std::vector<PricedItem> priced;
    priced.reserve(size_t(items.size()));
    for (const PreOrderItem &item : items) {
        const auto found = articles.byCode.constFind(item.codart);
        // An item whose code articulos did not return fails the whole order. Only the cleanup has
        // been done by then, and it rolls back.
        if (found == articles.byCode.cend())
            throw AppError(
                QStringLiteral("Artículo %1 no encontrado o no activo").arg(item.codart));
        // Items are checked in list order, so the first bad item names the error. preven is only
        // checked here: the lines store the article's preart1 as preven.
        if (item.canven < 1)
            throw AppError(QStringLiteral("Cantidad inválida para artículo %1: %2")
                               .arg(item.codart, QString::number(item.canven)));
        if (item.preven < 0)
            throw AppError(QStringLiteral("Precio inválido para artículo %1: %2")
                               .arg(item.codart, QString::number(item.preven)));
        // *found copies the Article. The rate is looked up for its tax type.
        priced.push_back({item, *found, rates.rateFor(found->ivaType)});
    }
    diagnostics::line(QStringLiteral("DEBUG: Artículos validados: ") +
                      articles.found.join(QStringLiteral(", ")));

    Totals totals;
    for (const PricedItem &line : priced) {
        // Example: preart1 10.0 × 3 gives 30.0, and at a rate of 16 the tax is 4.8. Both are
        // rounded per line before totals.add.
        const double lineTotal = round4(line.article.price * line.item.canven);
        totals.add(line.article.ivaType, lineTotal, round4(line.rate / 100.0 * lineTotal));
        totals.totitem += line.item.canven;
    }
    diagnostics::line(QStringLiteral("DEBUG: Totales calculados."));

    const QString fecha = isoDate(header.fecha);
    // Bare line feeds become CR LF, so "a\nb" is stored as "a\r\nb". Text that already holds
    // "\r\n" becomes "\r\r\n".
    const QString observacion =
        QString(header.observacion).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    // Until commit the counter row stays locked, so another device waits in lockCounter instead of
    // reading the same value.
    const QString seguimiento = trackingNumber(serie, counter);
    diagnostics::line(QStringLiteral("DEBUG: Seguimiento generado: ") + seguimiento);

    // Writes every priced line under nrofave with nrocomr as NROCOMR. The account lines carry the
    // ticket's tracking number there, and the ticket lines an empty QString.
    const auto writeLines = [&](const QString &nrofave, const QString &nrocomr) {
        for (const PricedItem &line : priced)
            connection.execute(upsertLine,
                               {mesapvn, nrofave, line.item.codart, line.item.canven,
                                clampAmount(line.article.price), clampAmount(line.item.prevenr),
                                line.article.ivaType, clampAmount(line.rate),
                                clampAmount(line.item.iscven), line.item.icui ? 1 : 0,
                                line.item.desser, fecha, header.hora, nrocomr, line.item.tipvend});
    };
    // Both headers carry the totals of their lines: the tax is added once, to the base amounts.
    const auto writeHeader = [&](const QString &nrofave, bool ticket) {
        // The 26 values in headerUpsert's column order. mtoefe is subtotv plus taxes() and totivav
        // is taxes(). The four zeros fill subtoticui, toticui, totiscvr and totiscvp.
        std::vector<Value> values = {mesapvn,
                                     nrofave,
                                     ticket ? tipoComanda : tipoCuentaAbierta,
                                     observacion,
                                     fecha,
                                     fecha,
                                     fecha,
                                     header.hora,
                                     clampAmount(totals.subtotv + totals.taxes()),
                                     header.totcanv,
                                     clampAmount(totals.totexev),
                                     clampAmount(totals.totexcv),
                                     clampAmount(totals.taxes()),
                                     clampAmount(totals.subtotv),
                                     clampAmount(totals.subtotiv),
                                     0.0,
                                     0.0,
                                     0.0,
                                     0.0,
                                     clampAmount(totals.subtotvg),
                                     clampAmount(totals.subtotvr),
                                     clampAmount(totals.subtotva),
                                     clampAmount(totals.ivatotvg),
                                     clampAmount(totals.ivatotvr),
                                     clampAmount(totals.ivatotva),
                                     header.codper};
        if (ticket)
            values.emplace_back(0); // statusic: nothing to pre-bill on a ticket
        // statusu goes last in both kinds, after the optional statusic, as headerUpsert lists
        // them.
        values.emplace_back(statusuSistema);
        connection.execute(headerUpsert(ticket), values);
    };
    // The account lines are written before openAccountTotals reads them, so a refreshed account
    // header includes this batch.
    writeLines(cuentaAbierta, seguimiento);
    if (openAccount) {
        // The account keeps its observation; the ticket carries this batch's.
        diagnostics::line(QStringLiteral("DEBUG: La mesa %1 ya tiene una orden abierta; las "
                                         "líneas se añaden a ella.")
                              .arg(mesapvn));
        // Totals of the whole account. The batch's own totals are kept for the ticket header.
        const Totals account = openAccountTotals(connection, mesapvn);
        // Refreshes the kept header by idmfave and leaves obsven, tipfave and the status columns
        // as they were. TOTCANV takes the summed units of all lines rather than header.totcanv.
        connection.execute(
            QStringLiteral("UPDATE maesfavea SET FECHA = ?, HORA = ?, MTOEFE = ?, TOTCANV = ?, "
                           "TOTEXEV = ?, TOTEXCV = ?, TOTIVAV = ?, SUBTOTV = ?, SUBTOTIV = ?, "
                           "SUBTOTVG = ?, SUBTOTVR = ?, SUBTOTVA = ?, IVATOTVG = ?, IVATOTVR = ?, "
                           "IVATOTVA = ?, CODPER = ? WHERE IDMFAVE = ?"),
            {fecha, header.hora, clampAmount(account.subtotv + account.taxes()), account.totitem,
             clampAmount(account.totexev), clampAmount(account.totexcv),
             clampAmount(account.taxes()), clampAmount(account.subtotv),
             clampAmount(account.subtotiv), clampAmount(account.subtotvg),
             clampAmount(account.subtotvr), clampAmount(account.subtotva),
             clampAmount(account.ivatotvg), clampAmount(account.ivatotvr),
             clampAmount(account.ivatotva), header.codper, *openAccount});
    } else {
        // A table without an open account gets one from this batch's totals and header.totcanv.
        writeHeader(cuentaAbierta, false);
    }
    // The ticket gets its own copy of the lines under its tracking number, then its header with
    // tipoComanda and statusic 0.
    writeLines(seguimiento, QString());
    writeHeader(seguimiento, true);

    diagnostics::line(QStringLiteral("DEBUG: Actualizando nrofvcm"));
    // Raised last, after every write succeeded, so a failure anywhere earlier leaves the counter
    // unchanged once the transaction rolls back.
    const ResultSet counted =
        connection.execute(QStringLiteral("UPDATE numeros SET nrofvcm = nrofvcm + 1"));
    // No updated row throws and rolls back everything this attempt wrote.
    if (counted.affectedRows == 0)
        throw AppError(QStringLiteral("No se pudo actualizar nrofvcm"));
    diagnostics::line(QStringLiteral("DEBUG: nrofvcm actualizado, filas afectadas: %1")
                          .arg(counted.affectedRows));

    // Both totals describe this batch only, even when its lines joined an existing account.
    return {.seguimiento = seguimiento, .totivav = totals.resultIva, .totitem = totals.totitem};
}

} // namespace

// What an order attempt wrote that tells its ticket apart. The tracking number alone is no
// proof: when this attempt's commit did not happen, another device takes the same number.
struct MySqlService::WrittenTicket {
    // The lookup in _savedDespiteFailedCommit matches all four fields, together with tipfave 17.
    QString mesapvn;
    QString seguimiento;
    QString codper;
    // header.hora when set by _writePreOrder. addItemsToExistingOrder uses its own clock reading,
    // the same one its ticket header was written with.
    QString hora;
};

// A COMMIT whose answer was lost with the connection may have been carried out, and writing the
// order again would give the kitchen the ticket twice and the account the lines twice. So the
// ticket is looked for on a new connection; when even that fails nobody can tell, and the order
// must not be sent again blindly.
std::optional<bool> MySqlService::_savedDespiteFailedCommit(const std::exception &error,
                                                            const WrittenTicket &ticket) {
    // Any other failure, or an AppError whose code is not in lostConnectionCodes, returns false,
    // and the caller treats the attempt as rolled back.
    const auto *appError = dynamic_cast<const AppError *>(&error);
    if (!appError || !appError->code() ||
        std::ranges::find(lostConnectionCodes, *appError->code()) == std::end(lostConnectionCodes))
        return false;
    try {
        // A fresh lease, taken only for this check.
        const Lease connection(*this);
        const bool saved =
            !connection
                 ->execute(QStringLiteral("SELECT 1 FROM maesfavea WHERE CODCLI = ? AND NROFAVE = "
                                          "? AND TIPFAVE = 17 AND CODPER = ? AND HORA = ? LIMIT 1"),
                           {ticket.mesapvn, ticket.seguimiento, ticket.codper, ticket.hora})
                 .rows.isEmpty();
        diagnostics::line(
            saved ? QStringLiteral("DEBUG: Se perdió la conexión al confirmar la comanda %1, pero "
                                   "está guardada en la mesa %2.")
                        .arg(ticket.seguimiento, ticket.mesapvn)
                  : QStringLiteral("DEBUG: Se perdió la conexión al confirmar la comanda %1 y no "
                                   "quedó guardada.")
                        .arg(ticket.seguimiento));
        return saved;
    } catch (const std::exception &checkError) {
        diagnostics::line(
            QStringLiteral("DEBUG: No se pudo comprobar si la comanda %1 quedó guardada: %2")
                .arg(ticket.seguimiento, errorText(checkError)));
        // nullopt means the outcome is unknown. Both callers then report commitUncertain and never
        // retry.
        return std::nullopt;
    }
}

bool MySqlService::_isErrorRetryable(const std::exception &error) {
    const auto *appError = dynamic_cast<const AppError *>(&error);
    // An error that is not an AppError, or that has no code, is never retried.
    if (!appError || !appError->code())
        return false;
    const int code = *appError->code();
    diagnostics::line(QStringLiteral("DEBUG: Error MySQL detectado. Código: %1").arg(code));
    // Example: a deadlock, 1213, gives true. Any code missing from retryableCodes gives false.
    return std::ranges::find(retryableCodes, code) != std::end(retryableCodes);
}

// Cleans up on its own transaction, committed before the caller goes on. An empty code does
// nothing, and any failure is logged and swallowed.
void MySqlService::_cleanupDuplicateOrders(const QString &mesapvn) {
    if (mesapvn.isEmpty())
        return;
    try {
        const Lease connection(*this);
        Transaction transaction(*connection);
        diagnostics::line(QStringLiteral("DEBUG: [Limpieza] Buscando duplicados para la mesa: ") +
                          mesapvn);
        // Read without FOR UPDATE, unlike lockOpenAccount. The same ordering keeps the same
        // header.
        const ResultSet headers = connection->execute(
            QStringLiteral("SELECT idmfave, fecfave, hora FROM maesfavea WHERE codcli = ? AND "
                           "nrofave = 'FACTESPERA' ORDER BY fecfave DESC, hora DESC, idmfave DESC"),
            {mesapvn});
        removeDuplicateOpenAccounts(*connection, mesapvn, headers.rows);
        transaction.commit();
    } catch (const std::exception &error) {
        // The operation goes ahead anyway: duplicates only confuse reading, never writing.
        diagnostics::line(QStringLiteral("🚨 ERROR al limpiar órdenes duplicadas (ROLLBACK): ") +
                          errorText(error) + stackTraceSuffix());
    }
}

// Same path as sendPreOrder with no separate account, returning only the result and dropping the
// table code actually used.
QFuture<PreOrderResult> MySqlService::createPreOrder(const PreOrderHeader &header,
                                                     const QList<PreOrderItem> &items) {
    return run(
        [this, header, items] { return _writePreOrder(header, items, std::nullopt).result; });
}

QFuture<MySqlService::SentPreOrder>
MySqlService::sendPreOrder(const PreOrderHeader &header, const QList<PreOrderItem> &items,
                           const std::optional<SeparateAccount> &separate) {
    // The SentPreOrder carries the table code the lines went to. It differs from header.mesapvn
    // when a new ghost table was made.
    return run([this, header, items, separate] { return _writePreOrder(header, items, separate); });
}

MySqlService::SentPreOrder
MySqlService::_writePreOrder(const PreOrderHeader &header, const QList<PreOrderItem> &items,
                             const std::optional<SeparateAccount> &separate) {
    diagnostics::line(QStringLiteral("DEBUG: Iniciando validaciones para createPreOrder..."));
    // Loaded once for all attempts, before the checks and before any lease is taken.
    const IvaRates rates = _loadedIvaRates();
    // These checks throw before the loop, so none of them is retried.
    if (items.isEmpty())
        throw AppError(QStringLiteral("La lista de ítems no puede estar vacía"));
    if (header.mesapvn.isEmpty())
        throw AppError(QStringLiteral("Falta codcli (mesapvn)"));
    if (header.codper.isEmpty())
        throw AppError(QStringLiteral("El campo codper no puede estar vacío"));

    // Duplicate open headers of the table are cleaned up inside each attempt, once the table
    // row is locked (see lockOpenAccount).
    for (int attempt = 1;; ++attempt) {
        const QString tag = QStringLiteral("[Intento #%1]").arg(attempt);
        // Declared outside the try so the catch can tell whether the lease was obtained: an empty
        // optional means acquisition failed. It is released when the loop moves on.
        std::optional<Lease> connection;
        // A value in the catch means the failure came from the COMMIT itself. Failures before that
        // leave it empty and are known to have rolled back.
        std::optional<SentPreOrder> committing; // once its COMMIT is on its way
        try {
            diagnostics::line(
                QStringLiteral("DEBUG: %1 Iniciando conexión y transacción...").arg(tag));
            connection.emplace(*this);
            Transaction transaction(**connection);
            diagnostics::line(QStringLiteral("DEBUG: %1 Transacción iniciada para mesapvn: %2")
                                  .arg(tag, header.mesapvn));
            // A copy, because the ghost-table path may replace it. Everything after this uses this
            // value, not header.mesapvn.
            QString mesapvn = header.mesapvn;
            diagnostics::line(QStringLiteral("DEBUG: Validando mesapvn: ") + mesapvn);
            // The table row stays locked until commit or rollback. The fallback needs a separate
            // account naming another active table, whose row is locked too.
            if (!lockActiveTable(**connection, mesapvn)) {
                // A separate account whose ghost table is gone: a new one for the same diner,
                // under the table that is still there.
                if (!separate || separate->mesapvn == mesapvn ||
                    !lockActiveTable(**connection, separate->mesapvn))
                    throw AppError(
                        QStringLiteral("Mesa %1 no encontrada o no activa").arg(mesapvn));
                // The new code replaces mesapvn for the lines, the headers and the returned
                // SentPreOrder.
                mesapvn = _insertNextGhostTable(**connection, separate->nombre, separate->mesapvn);
                diagnostics::line(
                    QStringLiteral("DEBUG: La cuenta %1 ya no existe; se creó la cuenta %2 para %3")
                        .arg(header.mesapvn, mesapvn, separate->nombre));
            }
            diagnostics::line(QStringLiteral("DEBUG: Mesa %1 validada").arg(mesapvn));
            // The series is read on each attempt, so a retry numbers its ticket with the series
            // current at that moment.
            const PreOrderResult result =
                writePreOrder(**connection, mesapvn, header, items, rates, _currentSerieComanda());
            committing = SentPreOrder{result, mesapvn};
            transaction.commit();
            diagnostics::line(QStringLiteral("✅ DEBUG: %1 Pre-orden creada exitosamente: %2. "
                                             "Transacción confirmada.")
                                  .arg(tag, result.seguimiento));
            diagnostics::line(QStringLiteral("DEBUG: %1 Liberando conexión (ID: %2)")
                                  .arg(tag)
                                  .arg((*connection)->id()));
            return {result, mesapvn};
        } catch (const std::exception &error) {
            // The transaction has been rolled back while unwinding: nothing of this attempt
            // remains.
            diagnostics::line(QStringLiteral("🚨 DEBUG: %1 Error en createPreOrder: %2")
                                  .arg(tag, errorText(error)) +
                              stackTraceSuffix());
            diagnostics::line(QStringLiteral("DEBUG: %1 Transacción revertida.").arg(tag));
            // false for failures before the commit. After a lost commit it holds the answer of the
            // ticket lookup, and it is empty when that lookup failed.
            const std::optional<bool> saved =
                committing ? _savedDespiteFailedCommit(error, {committing->mesapvn,
                                                               committing->result.seguimiento,
                                                               header.codper, header.hora})
                           : false;
            // The ticket was found, so the commit went through, and the result returns as a
            // success.
            if (saved == true)
                return *committing;
            // Failing to get a connection at all is not retried here: the acquisition has
            // retries of its own. Nor is an order that may be saved already.
            if (saved.has_value() && connection && _isErrorRetryable(error) &&
                attempt < maxAttempts) {
                diagnostics::line(QStringLiteral("DEBUG: Error reintentable. Esperando %1s para "
                                                 "el intento #%2...")
                                      .arg(attempt)
                                      .arg(attempt + 1));
                // Waits attempt seconds while still holding the lease. Example: a COMMIT lost with
                // 2013 whose ticket is not found gives saved false, and since 2013 is retryable
                // the order is written again.
                QThread::sleep(unsigned(attempt));
                continue;
            }
            diagnostics::line(QStringLiteral("DEBUG: Límite de reintentos o error no "
                                             "reintentable. Lanzando excepción a la UI."));
            connection.reset();
            // attempt is the number of attempts made, so a non-retryable error on the first one
            // reports 1. The text is the error with "Exception: " removed, or commitUncertain when
            // the lookup failed.
            throw AppError(QStringLiteral("No se pudo crear la orden tras %1 intentos: %2")
                               .arg(attempt)
                               .arg(saved.has_value()
                                        ? errorText(error).remove(QStringLiteral("Exception: "))
                                        : commitUncertain));
        }
    }
}

// An empty code logs and returns no order instead of throwing.
std::optional<Order> MySqlService::_getOrder(const QString &mesapvn) {
    if (mesapvn.isEmpty()) {
        diagnostics::line(
            QStringLiteral("‼️ ERROR DETECTADO: Se llamó a getOrder con un mesapvn VACÍO."));
        return std::nullopt;
    }
    try {
        diagnostics::line(QStringLiteral("1️⃣ INICIO: Buscando orden para la mesa ") + mesapvn);
        const Lease connection(*this);
        const ResultSet header = connection->execute(
            QStringLiteral("SELECT * FROM maesfavea WHERE codcli = ? AND nrofave = \"FACTESPERA\" "
                           "LIMIT 1"),
            {mesapvn});
        if (header.rows.isEmpty()) {
            diagnostics::line(
                QStringLiteral(
                    "2️⃣ RESULTADO: No se encontró cabecera (maesfavea) para la mesa %1.")
                    .arg(mesapvn));
            return std::nullopt;
        }
        const Row &headerRow = header.rows.first();
        QJsonObject headerMap;
        QStringList rawFields;
        // Each column goes twice: as text into headerMap for Order::fromJson, and as name=value
        // into the log, where NULL is written out.
        for (qsizetype i = 0; i < headerRow.size(); ++i) {
            headerMap.insert(headerRow.columns().at(i), headerRow[i].toText());
            rawFields << headerRow.columns().at(i) + QLatin1Char('=') +
                             (headerRow[i].isNull() ? QStringLiteral("NULL")
                                                    : headerRow[i].toText());
        }
        diagnostics::line(
            QStringLiteral("2️⃣ CABECERA (mapa): ") +
            QString::fromUtf8(QJsonDocument(headerMap).toJson(QJsonDocument::Compact)));
        diagnostics::line(QStringLiteral("2️⃣ CABECERA (fila): ") +
                          rawFields.join(QStringLiteral(", ")));

        // The lines in the order they were written, each with its row identity.
        const ResultSet lines = connection->execute(
            QStringLiteral(
                "SELECT df.codcli, df.nrofave, df.codart, df.canven, df.desser, a.desart, "
                "COALESCE( a.preart1 * (1 + ( a.isc + CASE WHEN a.iva = 2 THEN i.ivag WHEN "
                "a.iva = 3 THEN i.ivar WHEN a.iva = 4 THEN i.ivaa ELSE 0 END + CASE WHEN a.icuiv "
                "= '.t.' THEN 20 ELSE 0 END ) / 100), a.preart1 ) AS preciop, a.obsart, "
                "df.horfachab, df.idfave FROM detafavea df LEFT JOIN articulos a ON a.codart = "
                "df.codart CROSS JOIN ( SELECT ivag, ivar, ivaa FROM iva ORDER BY FecIva DESC "
                "LIMIT 1 ) i WHERE df.codcli = ? AND df.nrofave = 'FACTESPERA' ORDER BY "
                "df.idfave"),
            {mesapvn});
        diagnostics::line(
            QStringLiteral("3️⃣ DETALLE: %1 líneas leídas").arg(lines.rows.size()));
        // preciop comes from the query: preart1 × (1 + (isc + the latest iva row's rate chosen by
        // a.iva + the icuiv term) / 100). Example: preart1 10.0, isc 0 and a.iva 2 with ivag 16,
        // without the icuiv term, gives 11.6. COALESCE falls back to preart1 when that sum is
        // NULL.
        QJsonArray items;
        for (const Row &row : lines.rows) {
            // Keys follow the query's column positions, 0 to 9. idfave is the row identity that
            // addQuantityToOrderItem takes.
            QJsonObject item{{QStringLiteral("idfave"), parseInt(row[9])},
                             {QStringLiteral("codcli"), row[0].toText()},
                             {QStringLiteral("nrofave"), row[1].toText()},
                             {QStringLiteral("codart"), row[2].toText()},
                             {QStringLiteral("canven"), parseInt(row[3])},
                             {QStringLiteral("desser"), row[4].toText()},
                             {QStringLiteral("desart"), row[5].toText()},
                             {QStringLiteral("preciop"), parseNum(row[6], QStringLiteral("preciop"),
                                                                  QStringLiteral("getOrder"))},
                             {QStringLiteral("obsart"), row[7].toText()}};
            // horfachab is left out of the item when it is NULL.
            if (!row[8].isNull())
                item.insert(QStringLiteral("horfachab"), row[8].toText());
            items.append(item);
        }
        Order order = Order::fromJson(
            {{QStringLiteral("order"), headerMap}, {QStringLiteral("items"), items}});
        diagnostics::line(
            QStringLiteral("DEBUG: Orden obtenida: %1 ítems").arg(order.items.size()));
        return order;
    } catch (const std::exception &error) {
        diagnostics::line(QStringLiteral("DEBUG: Error al obtener orden: ") + errorText(error) +
                          stackTraceSuffix());
        // Every failure, including one to lease a connection, reaches the caller as an AppError
        // with this prefix.
        throw AppError(QStringLiteral("Error al obtener orden: ") + errorText(error));
    }
}

// Runs _getOrder through run(); an empty code resolves to no order.
QFuture<std::optional<Order>> MySqlService::getOrder(const QString &mesapvn) {
    return run([this, mesapvn] { return _getOrder(mesapvn); });
}

// Adds items to a table that already has an open account. One transaction writes the lines into
// the account, a copy of them under a new ticket, the ticket header, refreshed account totals and
// the counter.
QFuture<QVariantMap> MySqlService::addItemsToExistingOrder(const QString &codper,
                                                           const QString &mesapvn,
                                                           const QList<PreOrderItem> &items,
                                                           const QString &observacion) {
    return run([this, codper, mesapvn, items, observacion]() -> QVariantMap {
        // Runs before the item check, in its own transaction, so an empty item list still cleans
        // duplicates first.
        _cleanupDuplicateOrders(mesapvn);
        if (items.isEmpty())
            throw AppError(QStringLiteral("La lista de nuevos ítems no puede estar vacía."));
        const IvaRates rates = _loadedIvaRates();
        // The catch uses this to tell a lost COMMIT from an earlier failure.
        std::optional<WrittenTicket> committing; // once its COMMIT is on its way
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            diagnostics::line(
                QStringLiteral("DEBUG: Transacción iniciada para añadir ítems a la mesa: ") +
                mesapvn);
            // The counter first, as every order does (see writePreOrder).
            const qint64 counter = lockCounter(*connection);
            // Locked, as a table change locks it: a move or a delete of the account running
            // now finishes first, and the lines never land under a table that lost it.
            if (connection
                    ->execute(QStringLiteral("SELECT codcli FROM maesfavea WHERE codcli = ? AND "
                                             "nrofave = 'FACTESPERA' LIMIT 1 FOR UPDATE"),
                              {mesapvn})
                    .rows.isEmpty())
                throw AppError(
                    QStringLiteral(
                        "No se encontró una orden abierta ('FACTESPERA') para la mesa %1.")
                        .arg(mesapvn));

            // The tax type is read without a range check. Every item must exist, checked in list
            // order, before anything is written.
            const Articles articles = readArticles(*connection, codesOf(items), truncatedIvaType);
            for (const PreOrderItem &item : items)
                if (!articles.byCode.contains(item.codart))
                    throw AppError(QStringLiteral("El artículo %1 no existe o no está activo.")
                                       .arg(item.codart));

            // Numbered as in writePreOrder: counter + 1 after the series, with the counter raised
            // at the end.
            const QString seguimiento = trackingNumber(_currentSerieComanda(), counter);
            diagnostics::line(QStringLiteral("DEBUG: Nuevo seguimiento de comanda generado: ") +
                              seguimiento);
            // Date and time come from this device's clock. hora is also what the commit check
            // matches on the ticket header.
            const QDateTime now = QDateTime::currentDateTime();
            const QString fecha = now.toString(QStringLiteral("yyyy-MM-dd"));
            const QString hora = now.toString(QStringLiteral("HH:mm:ss"));

            double subtotal = 0.0;
            double iva = 0.0;
            qint64 units = 0;
            for (const PreOrderItem &item : items) {
                const Article article = articles.byCode.value(item.codart);
                const double rate = rates.rateFor(article.ivaType);
                // The 14 values in addToOpenLine's order. preven is the article's price, the rate
                // is the loaded one, and NROCOMR is an empty QString. Nothing is clamped or
                // rounded on this path.
                std::vector<Value> values = {
                    mesapvn,      cuentaAbierta,   item.codart, item.canven, article.price,
                    item.prevenr, article.ivaType, rate,        item.iscven, item.icui ? 1 : 0,
                    item.desser,  fecha,           hora,        QString()};
                connection->execute(addToOpenLine, values);
                // Index 13 is NROCOMR. tipvend is appended as the 15th value insertTicketLine
                // needs.
                values[1] = seguimiento; // the ticket's copy carries its tracking number
                values[13] = seguimiento;
                values.emplace_back(item.tipvend);
                connection->execute(insertTicketLine, values);
                // Example: 2 units at 5.0 with a rate of 12 add 10.0 to subtotal and 1.2 to iva.
                // These sums describe the new ticket only.
                subtotal += article.price * item.canven;
                iva += rate / 100.0 * article.price * item.canven;
                units += item.canven;
            }
            // mtoefe is subtotal + iva and totcanv the units of this ticket.
            connection->execute(
                QStringLiteral("INSERT INTO maesfavea ( codcli, nrofave, tipfave, codper, fecha, "
                               "hora, obsven, subtotv, totivav, mtoefe, totcanv, statusic, "
                               "statusu ) VALUES (?, ?, 17, ?, ?, ?, ?, ?, ?, ?, ?, 0, 2)"),
                {mesapvn, seguimiento, codper, fecha, hora, observacion, subtotal, iva,
                 subtotal + iva, units});
            // Recomputes the account header from every stored line with that line's own ivaven.
            // Only subtotv, totivav, mtoefe, totcanv, codper, fecha and hora change; the split by
            // tax type is left as it was.
            connection->execute(
                QStringLiteral(
                    "UPDATE maesfavea m JOIN ( SELECT codcli, SUM(preven * canven) AS total_sub, "
                    "SUM((preven * canven) * (ivaven / 100)) as total_iva, SUM(canven) AS "
                    "total_items FROM detafavea WHERE codcli = ? AND nrofave = 'FACTESPERA' GROUP "
                    "BY codcli ) d ON m.codcli = d.codcli SET m.subtotv = d.total_sub, m.totivav "
                    "= d.total_iva, m.mtoefe = d.total_sub + d.total_iva, m.totcanv = "
                    "d.total_items, m.codper = ?, m.fecha = ?, m.hora = ? WHERE m.codcli = ? AND "
                    "m.nrofave = 'FACTESPERA'"),
                {mesapvn, codper, fecha, hora, mesapvn});
            // Raised last, so the counter moves only when every earlier write went through.
            connection->execute(QStringLiteral("UPDATE numeros SET nrofvcm = nrofvcm + 1"));
            committing = WrittenTicket{mesapvn, seguimiento, codper, hora};
            transaction.commit();
            diagnostics::line(
                QStringLiteral("DEBUG: Ítems añadidos exitosamente. Nueva comanda: ") +
                seguimiento);
            return {{QStringLiteral("seguimiento"), seguimiento}};
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al añadir ítems a orden existente: ") +
                              errorText(error) + stackTraceSuffix());
            // false when no commit was in flight; otherwise the answer of the ticket lookup.
            const std::optional<bool> saved =
                committing ? _savedDespiteFailedCommit(error, *committing) : false;
            // An unknown outcome hides the server error behind commitUncertain, and a found ticket
            // counts as success. Any other failure is rethrown as it came, with no retry on this
            // path.
            if (!saved.has_value())
                throw AppError(commitUncertain);
            if (*saved)
                return {{QStringLiteral("seguimiento"), committing->seguimiento}};
            throw;
        }
    });
}

// Adds units to one chosen line of the open account, then recomputes the account's money totals
// and unit count, all in one transaction.
QFuture<void> MySqlService::addQuantityToOrderItem(int idfave, const QString &codper,
                                                   const QString &mesapvn, int cantidad) {
    return run([this, idfave, codper, mesapvn, cantidad] {
        // Checked before any lease, so zero or a negative amount never reaches the database.
        if (cantidad <= 0)
            throw AppError(QStringLiteral("La cantidad a añadir debe ser positiva."));
        // Loaded before the connection is taken, so the operation never holds two.
        const IvaRates rates = _loadedIvaRates();
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            diagnostics::line(
                QStringLiteral("DEBUG: Iniciando transacción para añadir cantidad a la línea %1 "
                               "en la mesa %2")
                    .arg(idfave)
                    .arg(mesapvn));
            // Only the line the waiter chose: other lines of the article may carry another note
            // or price.
            const ResultSet updated = connection->execute(
                QStringLiteral("UPDATE detafavea SET canven = canven + ? WHERE idfave = ? AND "
                               "codcli = ? AND nrofave = 'FACTESPERA'"),
                {cantidad, idfave, mesapvn});
            // Zero rows means the idfave is not a line of this table's open account, e.g. the id
            // of a ticket copy or of another table's line.
            if (updated.affectedRows == 0)
                throw AppError(QStringLiteral(
                    "El ítem no existe en la orden actual. Añádelo como un nuevo producto."));

            // The inner JOIN drops lines whose article is missing from articulos, so they add
            // nothing. The tax uses the article's current iva type and the loaded rates, not the
            // line's stored ivaven.
            const ResultSet lines = connection->execute(
                QStringLiteral("SELECT df.canven, df.preven, a.iva FROM detafavea df JOIN "
                               "articulos a ON df.codart = a.codart WHERE df.codcli = ? AND "
                               "df.nrofave = 'FACTESPERA'"),
                {mesapvn});
            double subtotal = 0.0;
            double iva = 0.0;
            for (const Row &row : lines.rows) {
                const double amount = parseNum(row[0]) * parseNum(row[1]);
                subtotal += amount;
                // Example: 3 × 4.0 at a rate of 10 adds 12.0 to subtotal and 1.2 to iva.
                iva += amount * rates.rateFor(int(parseInt(row[2]))) / 100.0;
            }
            // The unit count follows the lines in the same statement, so it is never stale.
            connection->execute(
                QStringLiteral("UPDATE maesfavea SET subtotv = ?, totivav = ?, mtoefe = ?, codper "
                               "= ?, totcanv = (SELECT COALESCE(SUM(canven), 0) FROM detafavea "
                               "WHERE codcli = ? AND nrofave = 'FACTESPERA') WHERE codcli = ? AND "
                               "nrofave = 'FACTESPERA'"),
                {subtotal, iva, subtotal + iva, codper, mesapvn, mesapvn});
            // No ticket is written and the counter is untouched: only the line and the account
            // header change.
            transaction.commit();
            diagnostics::line(
                QStringLiteral(
                    "DEBUG: Cantidad de la línea %1 para la mesa %2 actualizada correctamente.")
                    .arg(idfave)
                    .arg(mesapvn));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al añadir cantidad al ítem: ") +
                              errorText(error));
            throw;
        }
    });
}

QFuture<void> MySqlService::updateOrderObservation(const QString &mesapvn,
                                                   const QString &observacion) {
    return run([this, mesapvn, observacion] {
        if (mesapvn.isEmpty())
            throw AppError(QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío."));
        try {
            diagnostics::line(QStringLiteral("DEBUG: Actualizando observación para la mesa: ") +
                              mesapvn);
            const Lease connection(*this);
            // A single statement with no explicit transaction. Every open header of the table gets
            // the text, and line feeds are stored as given.
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE maesfavea SET obsven = ? WHERE codcli = ? AND nrofave = "
                               "'FACTESPERA'"),
                {observacion, mesapvn});
            if (result.affectedRows > 0)
                diagnostics::line(
                    QStringLiteral("DEBUG: Observación actualizada con éxito. Filas afectadas: %1")
                        .arg(result.affectedRows));
            else
                diagnostics::line(QStringLiteral("DEBUG: No se encontró una orden para actualizar "
                                                 "la observación, o la observación no cambió."));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al actualizar la observación: ") +
                              errorText(error) + stackTraceSuffix());
            throw;
        }
    });
}

// Sets statusic back to 0 on the table's open account header.
QFuture<void> MySqlService::updateOrderStatus(const QString &mesapvn) {
    return run([this, mesapvn] {
        try {
            diagnostics::line(QStringLiteral("DEBUG: Actualizando StatusIC para mesapvn: ") +
                              mesapvn);
            const Lease connection(*this);
            // Only account headers, tipfave 99, with statusic 1 change, so a header already at 0
            // counts as not found.
            const ResultSet result = connection->execute(
                QStringLiteral("UPDATE maesfavea SET statusic = 0 WHERE codcli = ? AND tipfave = "
                               "99 AND statusic = 1 AND nrofave = \"FACTESPERA\""),
                {mesapvn});
            diagnostics::line(QStringLiteral("DEBUG: Filas afectadas en updateOrderStatus: %1")
                                  .arg(result.affectedRows));
            if (result.affectedRows == 0) {
                diagnostics::line(
                    QStringLiteral("DEBUG: No se actualizó ninguna fila para mesapvn: ") + mesapvn);
                throw AppError(QStringLiteral("No se encontró una orden para actualizar"));
            }
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("DEBUG: Error al actualizar StatusIC: ") +
                              errorText(error) + stackTraceSuffix());
            // The not-found error thrown above is caught here too and reaches the caller with this
            // prefix.
            throw AppError(QStringLiteral("Error al actualizar estado: ") + errorText(error));
        }
    });
}

namespace {
// The table's open account and its fair customer go, inside the caller's transaction. The
// claim mark (alerta 4) goes with the customer, so a delivered or released fair table can be
// claimed again by the next sale.
void deleteOpenAccount(MySqlConnection &connection, const QString &mesapvn) {
    // Lines go before the header, both in the caller's transaction, so a failure leaves the
    // account whole.
    connection.execute(QStringLiteral("DELETE FROM detafavea WHERE codcli = ? AND "
                                      "nrofave = 'FACTESPERA'"),
                       {mesapvn});
    connection.execute(QStringLiteral("DELETE FROM maesfavea WHERE codcli = ? AND "
                                      "nrofave = 'FACTESPERA'"),
                       {mesapvn});
    // Clears the customer fields of the table row and sets alerta to 1. The table row itself
    // stays.
    connection.execute(QStringLiteral("UPDATE mesaspv SET NOMBRER = '', TELEFONOR = '', "
                                      "CEDULAR = '', alerta = 1 WHERE mesapvn = ?"),
                       {mesapvn});
}
} // namespace

// Removes the table's open account and clears its customer data in one transaction.
QFuture<void> MySqlService::deleteOrder(const QString &mesapvn) {
    return run([this, mesapvn] {
        if (mesapvn.isEmpty())
            throw AppError(QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío."));
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            // Deletes whatever open account the table has without checking the customer, unlike
            // deliverFeriaOrder.
            deleteOpenAccount(*connection, mesapvn);
            transaction.commit();
            diagnostics::line(QStringLiteral("DEBUG: Orden para mesa %1 eliminada y datos de "
                                             "cliente limpiados con éxito.")
                                  .arg(mesapvn));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR al eliminar la orden de la mesa de feria: ") +
                              errorText(error));
            throw;
        }
    });
}

// Delivers a fair order: the same removal as deleteOrder, done only while the table still holds
// this customer's name and phone.
QFuture<void> MySqlService::deliverFeriaOrder(const ClienteFeria &cliente) {
    return run([this, cliente] {
        if (cliente.mesapvn.isEmpty())
            throw AppError(QStringLiteral("El código de la mesa (mesapvn) no puede estar vacío."));
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            // The row lock orders this against a new sale's customer and order on the table.
            const ResultSet table = connection->execute(
                QStringLiteral(
                    "SELECT NOMBRER, TELEFONOR FROM mesaspv WHERE mesapvn = ? FOR UPDATE"),
                {cliente.mesapvn});
            // A missing table throws before anything changes.
            if (table.rows.isEmpty())
                throw AppError(QStringLiteral("La mesa %1 no existe.").arg(cliente.mesapvn));
            // Compared here, not in SQL: the column's collation would take "ana" for "Ana".
            const Row &row = table.rows.first();
            // If either field differs, the transaction is dropped with nothing deleted.
            if (row[0].toText() != cliente.nombre || row[1].toText() != cliente.telefono)
                throw AppError(QStringLiteral("La mesa %1 ya no tiene el pedido de %2: ya fue "
                                              "entregado o la mesa tiene otro cliente. No se "
                                              "cambió nada.")
                                   .arg(cliente.mesapvn, cliente.nombre));
            // The check and the delete both run under the row lock taken above.
            deleteOpenAccount(*connection, cliente.mesapvn);
            transaction.commit();
            diagnostics::line(
                QStringLiteral("DEBUG: Pedido de %1 en la mesa %2 entregado; mesa liberada.")
                    .arg(cliente.nombre, cliente.mesapvn));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR al entregar el pedido de feria: ") +
                              errorText(error));
            throw;
        }
    });
}

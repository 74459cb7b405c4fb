/*
 * Reads the kitchen tickets of one day (maesfavea rows with tipfave 17, joined to their detafavea
 * lines) and changes their states. getActiveComandas and getFinishedComandas differ only in the
 * states they pass to _getComandasByStatus. That method runs one joined query and folds its rows
 * into one Comanda per nrofave; _parseFechaHora supplies each ticket's time. The two update
 * methods keep ticket and line states in step inside a transaction: a ticket's state is pushed
 * down to its lines, and a line finishing can finish its ticket.
 */
#include "db/value_parsing.h"
#include "services/mysql_service_internal.h"

namespace {

// States shared by tickets and lines. statusOf reads a null state as new.
constexpr int statusNueva = 1;
constexpr int statusEnPreparacion = 2;
constexpr int statusTerminada = 3;

int statusOf(const Value &value) {
    // Any non-null value is parsed and narrowed to int, so a state outside 1 to 3 passes through
    // as it is.
    return value.isNull() ? statusNueva : int(parseInt(value));
}

} // namespace

// The date may come as a DATE, a DATETIME, or text in ISO date or ISO date-time form. The time may
// come as a duration (as TIME columns arrive) or as "H:M[:S]" text; any other kind of hora leaves
// midnight.
QDateTime MySqlService::_parseFechaHora(const Value &fecha, const Value &hora) {
    QDate date;
    if (fecha.holds<QDate>()) {
        date = fecha.get<QDate>();
    } else if (fecha.holds<QDateTime>()) {
        date = fecha.get<QDateTime>().date();
    } else {
        const QString text = fecha.toText().trimmed();
        date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = QDateTime::fromString(text, Qt::ISODate).date();
    }

    QTime time(0, 0);
    if (hora.holds<Value::Duration>()) {
        const qint64 seconds =
            std::chrono::duration_cast<std::chrono::seconds>(hora.get<Value::Duration>()).count();
        // For example, 3725 s gives 01:02:05. A duration of 24 h or more, or a negative one, makes
        // an invalid QTime and so falls to the current time below.
        time = QTime(int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    } else if (hora.holds<QString>() || hora.holds<QByteArray>()) {
        // "14:05" gives 14:05:00, and "14:05:xx" gives 14:05:00 because the seconds fail to parse.
        // "14" alone keeps midnight. "ab:05" makes an invalid time, which means the current time.
        const QStringList parts = hora.toText().split(QLatin1Char(':'));
        if (parts.size() >= 2) {
            bool hoursOk = false;
            bool minutesOk = false;
            const int hours = parts[0].trimmed().toInt(&hoursOk);
            const int minutes = parts[1].trimmed().toInt(&minutesOk);
            const int seconds =
                parts.size() > 2 ? parts[2].trimmed().toInt() : 0; // 0 if unparsable
            time = hoursOk && minutesOk ? QTime(hours, minutes, seconds) : QTime();
        }
    }

    // A date or time that cannot be read shows the ticket as sent now.
    if (!date.isValid() || !time.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(date, time);
}

// This is called inside run() by both getters. The day arrives as "yyyy-MM-dd" text and is
// compared with m.fecha.
QList<Comanda> MySqlService::_getComandasByStatus(const QString &day, const QList<int> &states,
                                                  const QString &station) {
    try {
        QStringList sql = {
            QStringLiteral("SELECT m.nrofave, m.codcli, m.fecha, m.hora, m.obsven, m.statuswd AS "
                           "comanda_status, d.idfave AS item_id, d.statuswd AS item_status, "
                           "d.canven, a.desart, d.desser, a.ubicacion FROM maesfavea m JOIN "
                           "detafavea d ON m.nrofave = d.nrofave AND m.codcli = d.codcli LEFT "
                           "JOIN articulos a ON d.codart = a.codart WHERE m.tipfave = 17 AND "
                           "m.statuswd IN (%1) AND m.fecha = ?")
                .arg(placeholders(states.size()))};
        // The parameters must follow the placeholder order: the IN-list states first, then the
        // day, then the optional station. For example, states {1, 2} with a station give "IN
        // (?,?)" and the parameters 1, 2, day, station.
        std::vector<Value> parameters(states.cbegin(), states.cend());
        parameters.emplace_back(day);
        if (!station.isEmpty()) {
            // A ticket with any line for the station comes with all its lines.
            sql << QStringLiteral("AND m.nrofave IN ( SELECT DISTINCT d2.nrofave FROM detafavea "
                                  "d2 JOIN articulos a2 ON d2.codart = a2.codart WHERE "
                                  "a2.ubicacion = ? )");
            parameters.emplace_back(station);
        }
        // The lines of a ticket in the order they were taken, the same at every refresh.
        sql << QStringLiteral("ORDER BY m.hora ASC, d.idfave ASC");

        const Lease connection(*this);
        const ResultSet result = connection->execute(sql.join(QLatin1Char(' ')), parameters);

        QList<Comanda> comandas; // oldest first, as each tracking number is first met
        // Maps each nrofave to its index in comandas. Tickets sharing one hora come back
        // interleaved by idfave, so the rows of one ticket need not be adjacent and are joined
        // here.
        QHash<QString, qsizetype> positions;
        for (const Row &row : result.rows) {
            const QString nrofave = row[u"nrofave"].toText();
            auto position = positions.constFind(nrofave);
            if (position == positions.cend()) {
                const Value &codcli = row[u"codcli"];
                Comanda comanda;
                comanda.nrofave = nrofave;
                comanda.codcli = codcli.isNull() ? QStringLiteral("N/A") : codcli.toText();
                comanda.fechaHora = _parseFechaHora(row[u"fecha"], row[u"hora"]);
                comanda.comandaStatus = statusOf(row[u"comanda_status"]);
                // The ticket's own fields come from the first row seen for it; later rows only add
                // lines.
                position = positions.insert(nrofave, comandas.size());
                comandas.append(comanda);
            }
            const Value &desart = row[u"desart"];
            // The fields are positional: id, description, quantity, desser, ubicacion, state. The
            // LEFT JOIN keeps a line whose article is missing from articulos and gives it
            // placeholder text.
            comandas[*position].items.append(
                {int(parseInt(row[u"item_id"])),
                 desart.isNull() ? QStringLiteral("Producto no encontrado") : desart.toText(),
                 int(parseInt(row[u"canven"])), row[u"desser"].toText(), row[u"ubicacion"].toText(),
                 statusOf(row[u"item_status"])});
        }
        return comandas;
    } catch (const std::exception &error) {
        diagnostics::line(QStringLiteral("🚨 DEBUG: Error en _getComandasByStatus: ") +
                          errorText(error) + stackTraceSuffix());
        // The error is wrapped with a prefix. run() passes an AppError through unchanged.
        throw AppError(QStringLiteral("Error al obtener comandas por estado: ") + errorText(error));
    }
}

// Active means the states new and in preparation, for the given day and, when a station is given,
// only tickets with a line for it.
QFuture<QList<Comanda>> MySqlService::getActiveComandas(const QDate &day, const QString &station) {
    return run([this, day, station] {
        return _getComandasByStatus(day.toString(QStringLiteral("yyyy-MM-dd")),
                                    {statusNueva, statusEnPreparacion}, station);
    });
}

QFuture<QList<Comanda>> MySqlService::getFinishedComandas(const QDate &day,
                                                          const QString &station) {
    return run([this, day, station] {
        return _getComandasByStatus(day.toString(QStringLiteral("yyyy-MM-dd")), {statusTerminada},
                                    station);
    });
}

// The status is written as given, with no range check. Only 2 and 3 also change the lines. An
// empty nrofave is rejected before connecting.
QFuture<void> MySqlService::updateComandaGeneralStatus(int status, const QString &nrofave) {
    return run([this, status, nrofave] {
        if (nrofave.isEmpty())
            throw AppError(QStringLiteral("El nrofave de la comanda no puede estar vacío."));
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            connection->execute(
                QStringLiteral(
                    "UPDATE maesfavea SET statuswd = ? WHERE nrofave = ? AND tipfave = 17"),
                {status, nrofave});
            // Finishing a ticket finishes all its lines. Starting it starts only the lines not
            // started yet: a line another station already finished stays finished, or it would
            // be cooked twice. Going back to new leaves the lines as they are.
            if (status == statusTerminada)
                connection->execute(
                    QStringLiteral("UPDATE detafavea SET statuswd = ? WHERE nrofave = ?"),
                    {status, nrofave});
            else if (status == statusEnPreparacion)
                connection->execute(QStringLiteral("UPDATE detafavea SET statuswd = ? WHERE "
                                                   "nrofave = ? AND (statuswd IS NULL OR "
                                                   "statuswd < ?)"),
                                    {status, nrofave, statusEnPreparacion});
            // The ticket and its lines change together or not at all.
            transaction.commit();
            diagnostics::line(
                QStringLiteral("DEBUG: Estado general de la comanda %1 actualizado a %2")
                    .arg(nrofave, QString::number(status)));
        } catch (const std::exception &error) {
            diagnostics::line(
                QStringLiteral("🚨 ERROR al actualizar estado general de la comanda: ") +
                errorText(error));
            throw;
        }
    });
}

// Sets one line's state and, once no line of the ticket remains unfinished, finishes the ticket.
// It never reopens a ticket: moving a line back on a finished ticket leaves the ticket at 3. An
// itemId of 0 or an empty nrofave is rejected.
QFuture<void> MySqlService::updateItemStatusAndCheckComanda(int itemId, int status,
                                                            const QString &nrofave) {
    return run([this, itemId, status, nrofave] {
        if (itemId == 0 || nrofave.isEmpty())
            throw AppError(QStringLiteral("Faltan datos para actualizar el artículo."));
        try {
            const Lease connection(*this);
            Transaction transaction(*connection);
            // Two cooks finishing the last two lines at once would each count the other's
            // line as pending, and nobody would finish the ticket. The ticket's lock makes them
            // take turns: the count below is the transaction's first plain read, so its
            // snapshot is taken after the other cook has committed.
            connection->execute(QStringLiteral("SELECT idmfave FROM maesfavea WHERE nrofave = ? "
                                               "AND tipfave = 17 FOR UPDATE"),
                                {nrofave});
            // The line is matched by idfave alone; nrofave serves only for the lock and the count.
            connection->execute(
                QStringLiteral("UPDATE detafavea SET statuswd = ? WHERE idfave = ?"),
                {status, itemId});
            diagnostics::line(QStringLiteral("DEBUG: Artículo %1 actualizado a estado %2")
                                  .arg(itemId)
                                  .arg(status));
            // Lines without a state never keep a ticket open (NULL != 3 is not true).
            const qint64 pending = parseInt(
                connection
                    ->execute(QStringLiteral("SELECT COUNT(*) FROM detafavea WHERE nrofave = ? "
                                             "AND statuswd != 3"),
                              {nrofave})
                    .rows.first()[0]);
            diagnostics::line(
                QStringLiteral("DEBUG: Quedan %1 artículos pendientes para la comanda %2")
                    .arg(pending)
                    .arg(nrofave));
            // For example, with lines in states 3, 3 and 2, finishing the 2 leaves 0 pending, so
            // the ticket becomes 3. Setting that line to 2 instead leaves 1 pending, and the
            // ticket is untouched.
            if (pending == 0) {
                connection->execute(
                    QStringLiteral("UPDATE maesfavea SET statuswd = 3 WHERE nrofave = ?"),
                    {nrofave});
                diagnostics::line(
                    QStringLiteral("✅ DEBUG: Comanda %1 auto-completada.").arg(nrofave));
            }
            transaction.commit();
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("🚨 ERROR al actualizar estado del item: ") +
                              errorText(error));
            throw;
        }
    });
}

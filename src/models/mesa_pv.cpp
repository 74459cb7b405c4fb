/*
 * Turns database result rows into MesaPv table records, and applies a status poll's values to an
 * existing one. FloorColumns finds each expected column's position once per result. mesaFromRow
 * then reads every field through it: the kind flags come from tipomesa, and the status flags come
 * from applyStatus. copyWithStatus also goes through applyStatus, so a full load and a poll derive
 * those flags the same way.
 */
#include "models/mesa_pv.h"

#include "db/result_set.h"
#include "db/value_parsing.h"

#include <array>

namespace {
constexpr int alertaPendiente = 2;
constexpr int alertaPreCuenta = 3;
constexpr int tipoDelivery = 2;
constexpr int tipoMesaAbierta = 3;
constexpr int tipoFantasma = 5;
constexpr int tipoFeria = 8;
constexpr int tipoCortesia = 9;
constexpr int reservaNinguna = 1;
constexpr int reservaReservada = 2;

// Sets the alert together with its derived flags so they cannot disagree: alerta 2 sets only
// isPendiente, 3 sets only isPreCuenta, and any other value sets neither. Any positive ocupado
// marks the table occupied.
void applyStatus(MesaPv &mesa, int alerta, int ocupado, int reserva) {
    mesa.alerta = alerta;
    mesa.isPendiente = alerta == alertaPendiente;
    mesa.isPreCuenta = alerta == alertaPreCuenta;
    mesa.isOcupada = ocupado > 0;
    mesa.reserva = reserva;
}

// The columns a table is read from, located once per result: the floor load converts hundreds
// of rows, and looking every name up in every row was most of the conversion's cost.
class FloorColumns {
public:
    enum Column {
        mesapv,
        permesapv,
        mesapvn,
        filtrom,
        statusm,
        alerta,
        ocupado,
        tipomesa,
        ubicamesa,
        origenMesapvn,
        idReserva,
        nombreCliente,
        telefonoCliente,
        cantidadPersonas,
        fechaReserva,
        horaReserva,
        count
    };

    explicit FloorColumns(const QStringList &columns) {
        static constexpr std::array<QStringView, count> names{
            u"mesapv",           u"permesapv",         u"mesapvn",
            u"filtrom",          u"statusm",           u"alerta",
            u"ocupado",          u"tipomesa",          u"ubicamesa",
            u"origen_mesapvn",   u"id_reserva",        u"nombre_cliente",
            u"telefono_cliente", u"cantidad_personas", u"fecha_reserva",
            u"hora_reserva"};
        // indexOf gives -1 for a name the result lacks. That position then makes operator() answer
        // NULL instead of indexing the row.
        for (qsizetype i = 0; i < count; ++i)
            _positions[i] = columns.indexOf(names[i]);
    }

    // NULL when the result lacks the column.
    const Value &operator()(const Row &row, Column column) const {
        // Static so a reference can still be returned when the column is absent.
        static const Value null;
        return _positions[column] < 0 ? null : row[_positions[column]];
    }

private:
    // One position per Column, -1 when absent. The positions are only valid for rows with the
    // column list they were built from.
    std::array<qsizetype, count> _positions;
};

MesaPv mesaFromRow(const Row &row, const FloorColumns &column) {
    using enum FloorColumns::Column;
    const auto text = [&](FloorColumns::Column c) { return column(row, c).toText(); };
    const auto integer = [&](FloorColumns::Column c) { return int(parseInt(column(row, c))); };
    // Read once. Each kind flag below matches a single number, so at most one of delivery, open,
    // fantasma and cortesia is set.
    const int kind = integer(tipomesa);

    MesaPv mesa;
    mesa.mesapv = text(FloorColumns::mesapv);
    mesa.permesapv = text(FloorColumns::permesapv);
    mesa.mesapvn = text(FloorColumns::mesapvn);
    mesa.filtrom = integer(FloorColumns::filtrom);
    mesa.statusm = integer(FloorColumns::statusm);
    mesa.ubicamesa = text(FloorColumns::ubicamesa);
    mesa.isDelivery = kind == tipoDelivery;
    mesa.isMesaAbierta = kind == tipoMesaAbierta;
    mesa.isFantasma = kind == tipoFantasma;
    // A table is also a fair table by location: ubicamesa "FERIA" with tipomesa 0 still sets
    // isFeria.
    mesa.isFeria = kind == tipoFeria || mesa.ubicamesa.compare(u"feria", Qt::CaseInsensitive) == 0;
    mesa.isCortesia = kind == tipoCortesia;
    mesa.origenMesapvn = text(origenMesapvn);
    mesa.nombreCliente = text(FloorColumns::nombreCliente);
    mesa.telefonoCliente = text(FloorColumns::telefonoCliente);
    mesa.cantidadPersonas = integer(FloorColumns::cantidadPersonas);
    // When the value does not parse as a date, fechaReserva stays empty.
    if (const auto fecha = parseDate(column(row, FloorColumns::fechaReserva)))
        mesa.fechaReserva = fecha->toString(QStringLiteral("dd/MM/yyyy"));
    // An unparsable hour leaves horaReserva empty.
    mesa.horaReserva = parseHourMinute(column(row, FloorColumns::horaReserva)).value_or(QString());
    // Only NULL-ness matters: any id, even 0, gives reservaReservada (2). A NULL id, or a result
    // without the column, gives reservaNinguna (1).
    const int reservation = column(row, idReserva).isNull() ? reservaNinguna : reservaReservada;
    applyStatus(mesa, integer(FloorColumns::alerta), integer(ocupado), reservation);
    return mesa;
}

} // namespace

MesaPv MesaPv::fromJson(const Row &row) {
    // Locates the columns for this one row; fromRows shares a single lookup across a whole result.
    return mesaFromRow(row, FloorColumns(row.columns()));
}

QList<MesaPv> MesaPv::fromRows(const QList<Row> &rows) {
    QList<MesaPv> mesas;
    // Returns before first() is called, which needs at least one row.
    if (rows.isEmpty())
        return mesas;
    // The first row's column positions are used for every row.
    const FloorColumns columns(rows.first().columns());
    mesas.reserve(rows.size());
    for (const Row &row : rows)
        mesas.append(mesaFromRow(row, columns));
    return mesas;
}

// Every other field is kept; only alerta, the flags and reserva are replaced.
MesaPv MesaPv::copyWithStatus(int alerta, int ocupado, int reserva) const {
    MesaPv copy = *this;
    applyStatus(copy, alerta, ocupado, reserva);
    return copy;
}

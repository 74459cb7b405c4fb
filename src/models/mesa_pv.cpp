#include "models/mesa_pv.h"

#include "db/result_set.h"
#include "db/value_parsing.h"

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
} // namespace

MesaPv MesaPv::fromJson(const Row &row) {
    const auto text = [&row](QStringView column) { return row.valueOf(column).toText(); };
    const auto integer = [&row](QStringView column) { return int(parseInt(row.valueOf(column))); };
    const int tipomesa = integer(u"tipomesa");

    MesaPv mesa;
    mesa.mesapv = text(u"mesapv");
    mesa.permesapv = text(u"permesapv");
    mesa.mesapvn = text(u"mesapvn");
    mesa.filtrom = integer(u"filtrom");
    mesa.statusm = integer(u"statusm");
    mesa.ubicamesa = text(u"ubicamesa");
    mesa.isDelivery = tipomesa == tipoDelivery;
    mesa.isMesaAbierta = tipomesa == tipoMesaAbierta;
    mesa.isFantasma = tipomesa == tipoFantasma;
    mesa.isFeria = tipomesa == tipoFeria || mesa.ubicamesa.toLower() == u"feria";
    mesa.isCortesia = tipomesa == tipoCortesia;
    mesa.origenMesapvn = text(u"origen_mesapvn");
    mesa.nombreCliente = text(u"nombre_cliente");
    mesa.telefonoCliente = text(u"telefono_cliente");
    mesa.cantidadPersonas = integer(u"cantidad_personas");
    if (const auto fecha = parseDateTime(row.valueOf(u"fecha_reserva")))
        mesa.fechaReserva = fecha->date().toString(QStringLiteral("dd/MM/yyyy"));
    mesa.horaReserva = parseHourMinute(row.valueOf(u"hora_reserva")).value_or(QString());
    const int reserva = row.valueOf(u"id_reserva").isNull() ? reservaNinguna : reservaReservada;
    return mesa.copyWithStatus(integer(u"alerta"), integer(u"ocupado"), reserva);
}

MesaPv MesaPv::copyWithStatus(int alerta, int ocupado, int reserva) const {
    MesaPv copy = *this;
    copy.alerta = alerta;
    copy.isPendiente = alerta == alertaPendiente;
    copy.isPreCuenta = alerta == alertaPreCuenta;
    copy.isOcupada = ocupado > 0;
    copy.reserva = reserva;
    return copy;
}

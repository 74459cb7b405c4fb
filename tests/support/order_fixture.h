#pragma once

#include "models/preorder_header.h"
#include "models/preorder_item.h"
#include "support/admin_connection.h"

// A small restaurant for the order tests and benchmarks: current tax rates 16/8/31 % (an older
// row with other rates must not be used), tables M1 to M8, the linked table L1 (statusm 0
// under M3), and one article per tax type.
namespace orderfixture {

inline void seed(AdminConnection &admin) {
    admin.exec(QStringLiteral(
        "INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (12, 6, 20, '2020-01-01'), "
        "(16, 8, 31, '2024-01-01');"
        "INSERT INTO mesaspv (mesapv, permesapv, mesapvn, statusm, tipomesa, origen_mesapvn) "
        "VALUES ('01', 'Ana', 'M1', 1, 1, NULL), ('02', 'Ana', 'M2', 1, 1, NULL), "
        "('03', 'Luis', 'M3', 1, 1, NULL), ('04', '', 'M4', 1, 1, NULL), "
        "('05', '', 'M5', 1, 1, NULL), ('06', '', 'M6', 1, 1, NULL), "
        "('07', '', 'M7', 1, 1, NULL), ('08', '', 'M8', 1, 1, NULL), "
        "('09', 'Unida', 'L1', 0, 1, 'M3');"
        "INSERT INTO articulos (codart, desart, preart1, iva, ubicacion) VALUES "
        "('A1', 'Pizza', 10.00, 2, 'Cocina'), ('A2', 'Refresco', 2.50, 2, 'Barra'), "
        "('A3', 'Agua', 1.00, 6, 'Barra'), ('A4', 'Postre', 5.00, 3, 'Cocina'), "
        "('A5', 'Licor', 20.00, 4, 'Barra'), ('A6', 'Pan', 3.00, 1, 'Cocina'), "
        "('A7', 'Medicina', 4.00, 5, ''), ('A9', 'Raro', 4.00, 9, 'Cocina'), "
        "('A0', 'Sin tipo', 7.00, NULL, 'Cocina')"));
}

inline PreOrderItem item(const QString &codart, int canven, const QString &desser = {},
                         int tipvend = 1, double prevenr = 1.0) {
    return {codart, canven, 1.0, prevenr, 0.0, 0.0, false, desser, tipvend};
}

inline PreOrderHeader header(const QString &mesapvn,
                             const QString &fecha = QStringLiteral("2025-03-07"),
                             const QString &hora = QStringLiteral("13:45:10")) {
    PreOrderHeader header;
    header.mesapvn = mesapvn;
    header.codper = QStringLiteral("007");
    header.fecha = fecha;
    header.hora = hora;
    return header;
}

} // namespace orderfixture

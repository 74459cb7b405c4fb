// The table floor's two queries (the full load and the 4-second status poll) through
// MySqlService, next to the same SQL on a bare libmariadb connection in the same run, on a
// restaurant of 500 tables with 50,000 order headers and 200,000 lines: mostly kitchen tickets
// of many days, as a busy restaurant's tables hold after a few months.

#include "bench_support.h"
#include "core/diagnostics.h"
#include "db/mysql_connection.h"
#include "services/mysql_service.h"
#include "support/mysql_service_probe.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

const char *const floorLoad =
    "SELECT mp.mesapv, mp.permesapv, mp.filtrom, mp.statusm, mp.mesapvn, (SELECT COUNT(*) FROM "
    "maesfavea mf WHERE mf.codcli = mp.mesapvn AND mf.nrofave = 'FACTESPERA') AS ocupado, "
    "mp.alerta, mp.tipomesa, mp.ubicamesa, mp.origen_mesapvn, r.id_reserva, r.nombre_cliente, "
    "r.telefono_cliente, r.cantidad_personas, r.fecha_reserva, r.hora_reserva FROM mesaspv mp "
    "LEFT JOIN reserva r ON mp.mesapvn = r.mesapvn_fk AND r.estado = 'activa' ORDER BY mp.mesapv";
const char *const statusPoll =
    "SELECT mp.mesapvn, mp.statusm, mp.alerta, mp.RESERVA, (SELECT COUNT(*) FROM maesfavea mf "
    "WHERE mf.codcli = mp.mesapvn AND mf.nrofave = 'FACTESPERA') AS ocupado FROM mesaspv mp "
    "WHERE mp.statusm = 1";
constexpr int perBatch = 5;
constexpr int rounds = 41;

void fillRestaurant(AdminConnection &admin) {
    // 500 tables: every tenth linked under its neighbour, a few ghosts and fair tables.
    admin.exec(QStringLiteral(
        "INSERT INTO mesaspv (mesapv, permesapv, mesapvn, filtrom, statusm, alerta, tipomesa, "
        "ubicamesa, origen_mesapvn, RESERVA) SELECT LPAD(seq, 3, '0'), CONCAT('Mesonero ', seq "
        "MOD 7), CONCAT('M', seq), seq MOD 4, IF(seq MOD 10 = 0, 0, 1), 1 + seq MOD 5, CASE "
        "WHEN seq MOD 50 = 0 THEN 5 WHEN seq MOD 25 = 0 THEN 8 ELSE 1 END, ELT(1 + seq MOD 3, "
        "'Salón', 'Terraza', 'Barra'), IF(seq MOD 10 = 0, CONCAT('M', seq - 1), NULL), 1 FROM "
        "seq_1_to_500"));
    // 40 active reservations and 400 completed ones.
    admin.exec(QStringLiteral(
        "INSERT INTO reserva (mesapvn_fk, nombre_cliente, telefono_cliente, cantidad_personas, "
        "fecha_reserva, hora_reserva, estado) SELECT CONCAT('M', 1 + seq MOD 500), "
        "CONCAT('Cliente ', seq), '04141234567', 2 + seq MOD 6, CURDATE() - INTERVAL seq DAY, "
        "SEC_TO_TIME(43200 + 900 * (seq MOD 40)), IF(seq <= 40, 'activa', 'completada') FROM "
        "seq_1_to_440"));
    // 300 open accounts, the other 49,700 headers kitchen tickets spread over 400 days.
    admin.exec(QStringLiteral(
        "INSERT INTO maesfavea (CODCLI, NROFAVE, TIPFAVE, OBSVEN, FECFAVE, FECFAVT, FECHA, HORA, "
        "MTOEFE, TOTCANV, CODPER, STATUSIC, STATUSU, STATUSWD) SELECT CONCAT('M', 1 + seq MOD "
        "500), IF(seq <= 300, 'FACTESPERA', CONCAT('CMCM', LPAD(seq, 6, '0'))), IF(seq <= 300, "
        "99, 17), '', CURDATE() - INTERVAL (seq MOD 400) DAY, CURDATE() - INTERVAL (seq MOD 400) "
        "DAY, CURDATE() - INTERVAL (seq MOD 400) DAY, SEC_TO_TIME(36000 + seq MOD 40000), "
        "seq MOD 100, 4, '001', 1, 2, 3 FROM seq_1_to_50000"));
    // Four lines per header.
    admin.exec(QStringLiteral(
        "INSERT INTO detafavea (CODCLI, NROFAVE, CODART, CANVEN, PREVEN, PREVENR, TIVAV, "
        "DESSER, FECFACHAB, HORFACHAB, NROCOMR, TIPVEND, STATUSWD) SELECT h.CODCLI, h.NROFAVE, "
        "CONCAT('A', n.seq), 1, 10, 11.6, 2, '', h.FECHA, h.HORA, h.NROFAVE, 1, 3 FROM "
        "maesfavea h JOIN seq_1_to_4 n"));
    admin.exec(QStringLiteral("ANALYZE TABLE mesaspv, maesfavea, detafavea, reserva"));
}

} // namespace

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    // Console output would dominate and vary; the lines are still formatted as in production.
    diagnostics::setSink([](const QString &) {});

    TestDatabase db;
    fillRestaurant(db.admin());
    auto service = MySqlService::create();
    await(service->initialized());

    bench::RawStatement rawLoad(db.settings(), floorLoad);
    bench::RawStatement rawPoll(db.settings(), statusPoll);
    const int loadRows = rawLoad.run();
    if (await(service->getMesasPv()).size() != loadRows ||
        await(service->getMesasStatus()).size() != rawPoll.run())
        throw std::runtime_error("the service and the raw statement disagree");

    const auto direct = MySqlConnection::open(db.settings());
    const QString loadSql = QString::fromLatin1(floorLoad);
    const QString pollSql = QString::fromLatin1(statusPoll);
    const std::vector<bench::Figure> micros = bench::microsecondsPerCall(
        {
            [&] { rawLoad.run(); },
            [&] { direct->execute(loadSql); },
            [&] { await(service->getMesasPv()); },
            [&] { rawPoll.run(); },
            [&] { direct->execute(pollSql); },
            [&] { await(service->getMesasStatus()); },
            // What every operation pays before its statement: the settings, a pooled
            // connection and its validation round trip.
            [&] { MySqlServiceProbe::release(*service, MySqlServiceProbe::acquire(*service)); },
        },
        perBatch, rounds, 5);

    // The same load once without the index that finds a table's open account.
    db.admin().exec(QStringLiteral("ALTER TABLE maesfavea DROP INDEX idx_maesfavea_cli_nro"));
    const bench::Figure unindexed =
        bench::microsecondsPerCall({[&] { rawLoad.run(); }}, 1, 3, 0)[0];

    std::printf("bench_floor: %d floor rows over 50,000 headers and 200,000 lines\n", loadRows);
    bench::print("bench_floor: getMesasPv raw SQL                   ", micros[0], "us");
    bench::print("bench_floor: getMesasPv SQL on MySqlConnection    ", micros[1], "us");
    bench::print("bench_floor: getMesasPv through MySqlService      ", micros[2], "us");
    bench::print("bench_floor: getMesasStatus raw SQL               ", micros[3], "us");
    bench::print("bench_floor: getMesasStatus SQL on MySqlConnection", micros[4], "us");
    bench::print("bench_floor: getMesasStatus through MySqlService  ", micros[5], "us");
    bench::print("bench_floor: pooled connection, acquire + release ", micros[6], "us");
    bench::print("bench_floor: getMesasPv raw SQL without the index ", unindexed, "us");
    bench::print("bench_floor: getMesasPv connection / raw          ", micros[1].over(micros[0]),
                 "  ", "", 2);
    bench::print("bench_floor: getMesasPv service / raw             ", micros[2].over(micros[0]),
                 "  ", " (aim: at most 1.15)", 2);
    bench::print("bench_floor: getMesasStatus connection / raw      ", micros[4].over(micros[3]),
                 "  ", "", 2);
    bench::print("bench_floor: getMesasStatus service / raw         ", micros[5].over(micros[3]),
                 "  ", " (aim: at most 1.15)", 2);
    return 0;
}

/*
 * Builds options in input order, keeping the first row for each mesapvn; later rows with that code
 * are skipped, even when their ubicamesa differs.
 */
#include "app/table_choice.h"

#include <QSet>

QList<TableOption> tableOptions(const QList<MesaPv> &mesas) {
    QList<TableOption> options;
    QSet<QString> listed;
    for (const MesaPv &mesa : mesas)
        if (!listed.contains(mesa.mesapvn)) {
            listed.insert(mesa.mesapvn);
            options.append({mesa.mesapvn, mesa.ubicamesa});
        }
    return options;
}

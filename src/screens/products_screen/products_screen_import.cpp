// The comanda QR import of the catalogue: each article of the code read from the database and
// added for the table's first diner.

#include "app/app_shell.h"
#include "screens/products_screen/products_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

using comandaimport::Outcome;

// Scans a code and, only when text comes back and this screen still exists, loads it as an order;
// a cancelled scan ends here with nothing shown.
QCoro::Task<> ProductsScreen::_scanAndLoadOrder() {
    QPointer self(this);
    auto scanned = comandaimport::scan(_shell);
    const std::optional<QString> text = co_await scanned;
    if (!self || !text)
        co_return;
    auto loading = _loadOrder(*text);
    co_await loading;
}

QCoro::Task<> ProductsScreen::_loadOrder(QString text) {
    QPointer self(this);
    // Taken once: every line of the code goes to the same diner.
    const QString personId = _people.first().id;
    // Hands every item of the code to _addImported with the same diner; the report that comes back
    // counts what was added and lists which codes were skipped.
    auto loading = comandaimport::load(_shell, this, comandaimport::Side::waiter, std::move(text),
                                       [this, personId](comandaimport::Item item) {
                                           return _addImported(std::move(item), personId);
                                       });
    const std::optional<comandaimport::Report> report = co_await loading;
    if (!self || !report)
        co_return;
    // The skipped codes are appended to either notice, so a partial import still names what could
    // not be found.
    const QString skipped = report->skipped.isEmpty()
                                ? QString()
                                : QStringLiteral(" No están en el catálogo: %1.")
                                      .arg(comandaimport::skippedCodes(*report));
    if (report->added == 0)
        _shell.notices()->show(
            Notice::warning(QStringLiteral("La comanda no añadió ningún producto.") + skipped));
    else
        _shell.notices()->show(Notice::success(
            QStringLiteral("Comanda cargada: %1 productos añadidos.").arg(report->added) +
            skipped));
}

// Looks the article up by its code: a screen gone meanwhile answers refused, and a code not in the
// catalogue answers unknown. Otherwise the line goes into the cart with the item's quantity and
// note.
QCoro::Task<Outcome> ProductsScreen::_addImported(comandaimport::Item item, QString personId) {
    QPointer self(this);
    auto lookup = _service->getArticuloByCodart(item.codart);
    const std::optional<Articulo> articulo = co_await lookup;
    if (!self)
        co_return Outcome::refused;
    if (!articulo)
        co_return Outcome::unknown;
    _addToCart(*articulo, item.cantidad, item.nota, personId, {});
    co_return Outcome::added;
}

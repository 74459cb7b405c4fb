/*
 * Runs the fair catalogue's loading, reconnection and checkout helpers. Construction starts the
 * catalogue load and the draft read without waiting for either. Each coroutine holds a QPointer so
 * that a screen deleted while it waited does nothing on resume. Each catalogue load takes a
 * generation from _beginLoad, and only the current one may publish categories or a failure, so a
 * late older load is dropped. Reconnection reloads the service settings, then the catalogue, and
 * reports the first failure of the two in a single notice.
 */
#include "screens/products_feria_screen/feria_catalogue_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/money.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// Returns a copy carrying the given display time, so a notice can be built and timed in one
// expression.
Notice lasting(Notice notice, std::chrono::milliseconds duration) {
    notice.duration = duration;
    return notice;
}

// A proad of 3 marks the article sold out, and its button reads "Agotado"; an article with a
// codmar gets "Elegir Opciones" because pressing it opens the options dialog; any other gets
// "Añadir".
ProductCardData cardOf(const ArticuloFeria &articulo) {
    const bool soldOut = articulo.proad == 3;
    return {.codart = articulo.codart,
            .desart = articulo.desart,
            .price = priceTag(articulo),
            .actionText = soldOut                     ? QStringLiteral("Agotado")
                          : articulo.codmar.isEmpty() ? QStringLiteral("Añadir")
                                                      : QStringLiteral("Elegir Opciones"),
            .soldOut = soldOut};
}
} // namespace

FeriaCatalogueScreen::FeriaCatalogueScreen(AppShell &shell, User user, QString draftId)
    : Screen(shell)
    , CatalogueBrowser(QStringLiteral("Todas las líneas"))
    , _user(std::move(user))
    , _service(MySqlService::create())
    , _draftId(std::move(draftId)) {
    // Set once the screen emits finished, so flows that resume later can check _hasLeft and stop.
    connect(this, &Screen::finished, this, [this] { _left = true; });
    _reloadData();
    _loadDraft();
}

// Start-up and loads

QCoro::Task<> FeriaCatalogueScreen::_loadDraft() {
    QPointer self(this);
    try {
        auto load = _draftService.loadDraft(_draftId);
        Draft<CartItemFeria> draft = co_await load;
        // A line added before the draft arrived is kept: the next save holds the cart shown.
        if (!self || !_cart.isEmpty())
            co_return;
        // Draft items get fresh ids from _nextLineId, exactly as lines added by hand.
        for (CartItemFeria &item : draft.cart)
            _cart.append({_nextLineId++, std::move(item)});
        emit cartChanged();
    } catch (const std::exception &error) {
        // A failed read leaves the cart as it is; what gets reported is up to _draftNotLoaded,
        // which a subclass may override.
        if (self)
            _draftNotLoaded(errorText(error));
    }
}

void FeriaCatalogueScreen::_draftNotLoaded(const QString &error) {
    diagnostics::line(QStringLiteral("DEBUG: No se cargó borrador: ") + error);
}

QCoro::Task<std::optional<QString>> FeriaCatalogueScreen::_reloadData() {
    QPointer self(this);
    const int generation = _beginLoad(_service->getLineas());
    // Generation 1 is treated as the start-up load; later loads come from a reconnect, which
    // reports its own failure.
    const bool firstLoad = generation == 1;
    try {
        auto load = _service->getCategoriasFeria();
        QList<CategoriaFeria> categories = co_await load;
        // A load overtaken by a newer one neither replaces the catalogue nor reports anything.
        if (self && _isCurrentLoad(generation))
            _setCatalogue(std::move(categories), cardOf);
        co_return std::nullopt;
    } catch (const std::exception &error) {
        const QString message = errorMessage(error);
        if (self && _isCurrentLoad(generation)) {
            _setLoadFailure(message);
            // A reconnect says it failed in its own notice.
            if (firstLoad)
                handleError(QStringLiteral("Error al cargar categorías"),
                            QStringLiteral("No se pudieron cargar las categorías: ") +
                                errorText(error));
        }
        // The message is returned whatever the generation, so an awaiting reconnect can still name
        // the failure.
        co_return message;
    }
}

QCoro::Task<> FeriaCatalogueScreen::_reconnect() {
    QPointer self(this);
    NoticeCenter &notices = *_shell.notices();
    notices.show(
        lasting(Notice::information(QStringLiteral("Reconectando...")), std::chrono::seconds(2)));
    // Settings are reloaded before the catalogue so the loads run against them; a failure here is
    // kept but does not stop the loads.
    auto reload = _failureOf(_service->reloadSettings());
    std::optional<QString> failure = co_await reload;
    if (!self)
        co_return;
    // After a failed settings reload the loads show the state it left.
    auto loads = _reloadData();
    const std::optional<QString> loadFailure = co_await loads;
    if (!self)
        co_return;
    // A settings failure takes precedence over a load failure, so the single notice names the
    // earlier problem.
    failure = failure ? failure : loadFailure;
    // Hides the "Reconectando..." notice before the outcome is shown.
    notices.hideCurrent();
    if (failure)
        handleError(QStringLiteral("Error al reconectar"),
                    QStringLiteral("No se pudo reconectar: ") + *failure, true);
    else
        notices.show(lasting(Notice::success(QStringLiteral("Reconexión exitosa")),
                             std::chrono::seconds(2)));
}

// The cart as the view shows it

QString FeriaCatalogueScreen::totalBsText() const {
    const double total = feriaCartTotals(_cart).bs;
    // A zero total, including that of an empty cart, yields an empty string so the details can
    // hide that currency.
    return total > 0 ? formatBsFeria(total) : QString();
}

QString FeriaCatalogueScreen::totalUsdText() const {
    const double total = feriaCartTotals(_cart).usd;
    return total > 0 ? formatUsd(total) : QString();
}

QVariantList FeriaCatalogueScreen::cartLinesForView() const {
    QVariantList lines;
    for (const FeriaCartLine &line : _cart)
        lines.append(QVariant::fromValue(FeriaCartLineView::of(line)));
    return lines;
}

void FeriaCatalogueScreen::handleError(const QString &title, const QString &message,
                                       bool useSnackBar) {
    // useSnackBar picks a 3-second failure notice that shows only the message; otherwise a dialog
    // shows the title and message.
    if (useSnackBar)
        _shell.notices()->show(lasting(Notice::failure(message), std::chrono::seconds(3)));
    else
        _shell.dialogs()->showMessage(title, message);
}

// The checkout

bool FeriaCatalogueScreen::_cartReady() {
    if (!_cart.isEmpty())
        return true;
    _shell.notices()->show(
        lasting(Notice::warning(QStringLiteral("Añade al menos un ítem antes de continuar")),
                std::chrono::seconds(2)));
    return false;
}

QCoro::Task<> FeriaCatalogueScreen::_clearSoldCart() {
    QPointer self(this);
    // The cart is emptied and announced before the draft clear is awaited, so the view shows an
    // empty cart even when clearing then fails.
    _cart.clear();
    emit cartChanged();
    try {
        auto clear = _draftService.clearDraft(_draftId);
        co_await clear;
    } catch (const std::exception &error) {
        // The order is in the kitchen whatever happens to the draft.
        if (self)
            _shell.notices()->show(Notice::warning(
                QStringLiteral("Pedido enviado, pero no se pudo borrar el borrador: ") +
                errorText(error)));
    }
}

void FeriaCatalogueScreen::_setAssigningTable(bool assigning) {
    // Emits only on a real change of state.
    if (assigning == _assigningTable)
        return;
    _assigningTable = assigning;
    emit assigningTableChanged();
}

// The shared_ptr parameter keeps the service alive for both attempts, independent of any screen.
QCoro::Task<> releaseUnusedFeriaTable(std::shared_ptr<MySqlService> service, QString mesapvn) {
    // The floor reconnects when a fair screen closes, which cuts off the connections lent out
    // at that moment: a release cut off so is tried once more.
    for (int attempt = 1;; ++attempt) {
        try {
            auto release = service->liberarQrMesa(mesapvn);
            co_await release;
            co_return;
        } catch (const std::exception &error) {
            if (attempt == 2) {
                diagnostics::line(QStringLiteral("Error al liberar mesa no usada: ") +
                                  errorText(error));
                co_return;
            }
        }
    }
}

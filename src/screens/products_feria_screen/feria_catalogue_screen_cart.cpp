// Filling and editing a fair cart: the cards' taps, the option and price dialog, the cart
// details' changes, the notes editor, the lines of a comanda QR code and the draft after every
// change.

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/money.h"
#include "screens/products_feria_screen/feria_catalogue_screen.h"
#include "screens/products_feria_screen/feria_dialogs.h"
#include "screens/products_screen/cart_rules.h"
#include "screens/products_screen/flavoured_answer.h"
#include "screens/products_screen/products_dialogs.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

void FeriaCatalogueScreen::openProduct(const QString &codart) {
    const ArticuloFeria *articulo = _catalogue.find(codart);
    // Only an article with proad 1 opens the dialog; tapping any other card's picture or name does
    // nothing.
    if (articulo && articulo->proad == 1)
        _showPriceDialog(*articulo);
}

void FeriaCatalogueScreen::pressProduct(const QString &codart) {
    const ArticuloFeria *articulo = _catalogue.find(codart);
    if (!articulo)
        return;
    // Any proad other than 1 gets a 2-second warning here, while addToCart refuses only proad 3,
    // so this check is what stops other values on this path.
    if (articulo->proad != 1) {
        Notice notice = Notice::warning(articulo->desart + QStringLiteral(" está agotado"));
        notice.duration = std::chrono::seconds(2);
        _shell.notices()->show(std::move(notice));
    } else if (!articulo->codmar.isEmpty()) {
        _showPriceDialog(*articulo);
    } else {
        addToCart(*articulo, 1, {}, priceTypeBs, {}, articulo->precioFinalBs);
    }
}

// The article is taken by value so the copy lives in the coroutine frame for as long as the
// request lambda and the later addToCart use it.
QCoro::Task<> FeriaCatalogueScreen::_showPriceDialog(ArticuloFeria articulo) {
    QPointer self(this);
    const FlavouredDialog dialog = openFlavouredDialog(
        _shell, *_service, articulo, [&articulo](FlavourChoice *flavours, bool withFlavours) {
            return PriceRequest{
                .desart = articulo.desart,
                .priceBs = formatBsFeria(articulo.precioFinalBs),
                .priceUsd = articulo.preartd1 > 0 ? formatUsd(articulo.precioFinalUsd) : QString(),
                .flavours = flavours,
                .withFlavours = withFlavours,
            };
        });
    // A quantity of 0: the button does nothing.
    auto read = readFlavouredAnswer<PriceAnswer>(this, dialog, [](const PriceAnswer &answer) {
        return priceDialogQuantity(answer.quantityText);
    });
    const std::optional<FlavouredAnswer<PriceAnswer>> chosen = co_await read;
    // A closed dialog or a deleted screen adds nothing.
    if (!self || !chosen)
        co_return;
    // Dollars are used only when the answer asks for them and the article has a dollar price;
    // otherwise the line is priced in bolivars, so the stored price always matches the stored
    // price type.
    const bool usd = chosen->answer.priceType == priceTypeUsd && articulo.preartd1 > 0;
    addToCart(articulo, chosen->quantity, chosen->answer.notes.trimmed(),
              usd ? priceTypeUsd : priceTypeBs, chosen->flavours,
              usd ? articulo.precioFinalUsd : articulo.precioFinalBs);
}

bool FeriaCatalogueScreen::addToCart(const ArticuloFeria &articulo, int quantity,
                                     const QString &notes, const QString &priceType,
                                     const QList<Articulo> &flavours, double price) {
    // Proad 3 is refused with a red notice, and the false result lets the QR import count the line
    // as refused.
    if (articulo.proad == 3) {
        handleError(QStringLiteral("Producto Agotado"),
                    QStringLiteral("El artículo %1 no está disponible.").arg(articulo.desart),
                    true);
        return false;
    }
    // Notes are composed from the chosen flavours and the typed notes, and the line is booked to
    // _draftId; merging with an existing line compares these composed notes.
    addToFeriaCart(_cart, _nextLineId,
                   {.articulo = articulo,
                    .quantity = quantity,
                    .notes = composeNotes(flavours, notes),
                    .personId = _draftId,
                    .priceType = priceType,
                    .price = price,
                    .selectedFlavors = flavours});
    // A device with haptics would give a light tap here; the tablets this runs on have none.
    _cartEdited();
    return true;
}

QCoro::Task<> FeriaCatalogueScreen::_loadOrder(QString text) {
    QPointer self(this);
    auto loading = comandaimport::load(
        _shell, this, comandaimport::Side::kiosk, std::move(text),
        [this](comandaimport::Item item) { return _addImported(std::move(item)); });
    const std::optional<comandaimport::Report> report = co_await loading;
    // _hasLeft is checked besides self: a screen that has left the stack still exists until
    // deleted but must not show results.
    if (!self || _hasLeft() || !report)
        co_return;
    // When no line went in, one incompatibility notice is shown instead of a count of zero.
    if (report->added == 0) {
        handleError(QStringLiteral("QR Incompatible"),
                    QStringLiteral("Los productos del QR no se encontraron en el menú actual."),
                    true);
        co_return;
    }
    QString message = QStringLiteral("Se añadieron %1 productos del QR.").arg(report->added);
    if (!report->skipped.isEmpty())
        message +=
            QStringLiteral(" No se añadieron: %1.").arg(comandaimport::skippedCodes(*report));
    _shell.notices()->show(Notice::success(message));
}

QCoro::Task<comandaimport::Outcome> FeriaCatalogueScreen::_addImported(comandaimport::Item item) {
    const ArticuloFeria *articulo = _catalogue.find(item.codart);
    if (!articulo) {
        diagnostics::line(QStringLiteral("Advertencia: Artículo %1 del QR no está en el menú del "
                                         "Kiosko.")
                              .arg(item.codart));
        co_return comandaimport::Outcome::unknown;
    }
    // A sold-out article is refused with its own notice and left out of the count.
    const bool added =
        addToCart(*articulo, item.cantidad, item.nota, priceTypeBs, {}, articulo->precioFinalBs);
    co_return added ? comandaimport::Outcome::added : comandaimport::Outcome::refused;
}

void FeriaCatalogueScreen::changeQuantity(int lineId, int delta) {
    // A line at 1 with a delta of −1 reaches 0, and updateCartItemQuantity then removes it.
    if (const FeriaCartLine *line = _line(lineId))
        updateCartItemQuantity(lineId, line->item.quantity + delta);
}

void FeriaCatalogueScreen::updateCartItemQuantity(int lineId, int quantity,
                                                  const std::optional<QString> &notes) {
    FeriaCartLine *line = _line(lineId);
    if (!line)
        return;
    // A quantity of 0 or less is never stored: the line is removed instead.
    if (quantity <= 0) {
        removeFromCart(lineId);
        return;
    }
    // The item is rebuilt with the new quantity and, when given, new notes; the line keeps its id.
    line->item = line->item.copyWith(quantity, notes);
    _cartEdited();
}

void FeriaCatalogueScreen::removeFromCart(int lineId) {
    // Only a line that was actually removed emits the change and saves the draft.
    if (removeCartLine(_cart, lineId))
        _cartEdited();
}

void FeriaCatalogueScreen::_cartEdited() {
    // Each edit emits first, then starts a save that nothing awaits.
    emit cartChanged();
    _saveDraft();
}

QCoro::Task<> FeriaCatalogueScreen::_saveDraft() {
    QPointer self(this);
    try {
        // An empty cart clears the draft.
        auto save = _draftService.saveDraft(_draftId, cartItems());
        co_await save;
    } catch (const std::exception &error) {
        // A failed save becomes a red notice only when the screen still exists.
        if (self)
            handleError(QStringLiteral("Error al guardar borrador"),
                        QStringLiteral("No se pudo guardar el borrador: ") + errorText(error),
                        true);
    }
}

QCoro::Task<> FeriaCatalogueScreen::_editNotes(int lineId) {
    const FeriaCartLine *line = _line(lineId);
    if (!line)
        co_return;
    auto asked = ask(NotesRequest::of(line->item));
    const std::optional<QString> note = co_await asked;
    // A cancelled dialog yields no note and stops here; otherwise the pointer is fetched again
    // because the cart may have changed while the dialog was open.
    const FeriaCartLine *edited = note ? _line(lineId) : nullptr; // the line may have gone
    if (!edited)
        co_return;
    // Keeps the current quantity and passes the merged notes, so the change takes the same
    // emit-and-save path as any other edit.
    updateCartItemQuantity(lineId, edited->item.quantity,
                           NotesRequest::notesWith(edited->item, *note));
    Notice notice = Notice::success(QStringLiteral("Notas actualizadas"));
    notice.duration = std::chrono::seconds(2);
    _shell.notices()->show(std::move(notice));
}

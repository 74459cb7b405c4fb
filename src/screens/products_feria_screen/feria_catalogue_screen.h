#pragma once

#include "app/load_state.h"
#include "app/product_pictures.h"
#include "app/screen.h"
#include "models/articulo.h"
#include "models/categoria_feria.h"
#include "models/user.h"
#include "screens/comanda_import/comanda_import.h"
#include "screens/products_feria_screen/feria_cart.h"
#include "screens/products_screen/catalogue_browser.h"
#include "services/draft_service_feria.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class MySqlService;

// The fair catalogue where a counter sale is built, shared by the kiosk and the fair products
// screen of a table chosen on the floor: the articles as a filterable grid under one tab per
// category, with both prices and the sold-out badge, the option and price dialog, one cart with
// its bolivar and dollar totals and notes, kept as a draft under `draftId`. What happens at the
// checkout is each screen's own (navigateToPreOrder).
class FeriaCatalogueScreen : public Screen,
                             public CatalogueBrowser<FeriaCatalogueScreen, CategoriaFeria> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The kiosk or the fair products screen")
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY catalogueChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY catalogueChanged)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY catalogueChanged)
    Q_PROPERTY(QVariantList pages READ pagesForView NOTIFY catalogueChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(LoadState::Value linesState READ linesState NOTIFY linesChanged)
    Q_PROPERTY(QStringList lineOptions READ lineOptions NOTIFY linesChanged)
    Q_PROPERTY(int selectedLine READ selectedLine NOTIFY filterChanged)
    Q_PROPERTY(int statusFilter READ statusFilter NOTIFY filterChanged)
    Q_PROPERTY(bool filtersVisible READ filtersVisible NOTIFY filterChanged)
    Q_PROPERTY(int cartCount READ cartCount NOTIFY cartChanged)
    Q_PROPERTY(QString cartTotal READ cartTotalText NOTIFY cartChanged)
    Q_PROPERTY(QString totalBs READ totalBsText NOTIFY cartChanged)
    Q_PROPERTY(QString totalUsd READ totalUsdText NOTIFY cartChanged)
    Q_PROPERTY(QVariantList cartLines READ cartLinesForView NOTIFY cartChanged)
    Q_PROPERTY(bool assigningTable READ assigningTable NOTIFY assigningTableChanged)
    Q_PROPERTY(ProductPictures *pictures READ pictures CONSTANT)

public:
    // Starts the catalogue loads and reads the draft stored under `draftId`.
    FeriaCatalogueScreen(AppShell &shell, User user, QString draftId);

    int cartCount() const { return feriaCartUnits(_cart); }
    // The cart bar's total: dollars when the cart has any, else bolivars.
    QString cartTotalText() const { return cartBarTotal(feriaCartTotals(_cart)); }
    // The cart details' totals; empty when zero.
    QString totalBsText() const;
    QString totalUsdText() const;
    QVariantList cartLinesForView() const;
    // A fair table is being taken for the sale: the cart bar is locked meanwhile.
    bool assigningTable() const { return _assigningTable; }
    ProductPictures *pictures() { return &_pictures; }

    const User &user() const { return _user; }
    const QString &draftId() const { return _draftId; }
    const QList<FeriaCartLine> &cart() const { return _cart; }
    QList<CartItemFeria> cartItems() const { return cartItemsOf(_cart); }

    // Adds a line to the cart, or units to the line of the same article, notes and price type;
    // refused with a notice for a sold-out article. Saves the draft. True when it added.
    bool addToCart(const ArticuloFeria &articulo, int quantity, const QString &notes,
                   const QString &priceType, const QList<Articulo> &flavours, double price);
    // A quantity of 0 or less removes the line; `notes` replaces the line's when given.
    void updateCartItemQuantity(int lineId, int quantity,
                                const std::optional<QString> &notes = std::nullopt);
    void removeFromCart(int lineId);
    // A red notice with `message` alone, or a dialog with `title`, `message` and "Aceptar".
    void handleError(const QString &title, const QString &message, bool useSnackBar = false);

    // What the view asks for.
    // The search has no property of its own here: the field keeps what is typed.
    Q_INVOKABLE void setSearch(const QString &text) { _setSearch(text); }
    // 0 for every line, else the line at that place of lineOptions.
    Q_INVOKABLE void selectLine(int option) { _selectLine(option); }
    Q_INVOKABLE void selectStatus(int status) { _selectStatus(status); }
    Q_INVOKABLE void selectTab(int tab) { _selectTab(tab); }
    Q_INVOKABLE void toggleFilters() { _toggleFilters(); }
    Q_INVOKABLE void reconnect() { _reconnect(); }
    // The card's picture or name: the option and price dialog of an available article.
    Q_INVOKABLE void openProduct(const QString &codart);
    // The card's button: the dialog for an article with options, else one unit at once.
    Q_INVOKABLE void pressProduct(const QString &codart);
    Q_INVOKABLE void changeQuantity(int lineId, int delta);
    Q_INVOKABLE void removeLine(int lineId) { removeFromCart(lineId); }
    Q_INVOKABLE void editNotes(int lineId) { _editNotes(lineId); }
    // The cart bar's total button and the details' "Siguiente".
    Q_INVOKABLE void checkout() { _navigateToPreOrder(); }
    Q_INVOKABLE static int columnsFor(qreal width) { return productGridColumns(width); }

signals:
    void catalogueChanged();
    void selectedTabChanged();
    void linesChanged();
    void filterChanged();
    void cartChanged();
    void assigningTableChanged();

protected:
    // Hands the cart to the review of a fair table.
    virtual QCoro::Task<> _navigateToPreOrder() = 0;
    // A draft that could not be read: the kiosk only writes it to the console.
    virtual void _draftNotLoaded(const QString &error);

    // The cart's first check at the checkout: "Añade al menos un ítem antes de continuar" when
    // it is empty.
    bool _cartReady();
    // Empties the cart and clears its draft once its order is committed; a draft that cannot be
    // cleared is only a warning.
    QCoro::Task<> _clearSoldCart();
    void _setAssigningTable(bool assigning);
    // Adds the order of a comanda QR code's text to the cart, each article found in the loaded
    // catalogue, and says how many lines went in and which codes did not.
    QCoro::Task<> _loadOrder(QString text);
    // Starts both loads; completes when the categories are in, with their failure if any.
    QCoro::Task<std::optional<QString>> _reloadData();
    QCoro::Task<> _reconnect();
    // The screen has left the stack (closed, or the whole stack replaced at logout) and only
    // waits to be deleted: a flow resuming now must not act on it.
    bool _hasLeft() const { return _left; }

    User _user;
    std::shared_ptr<MySqlService> _service;

private:
    friend class FeriaCatalogueProbe; // tests drive the flows directly

    // Start-up and loads
    QCoro::Task<> _loadDraft();

    // The cart
    FeriaCartLine *_line(int lineId) { return findCartLine(_cart, lineId); }
    void _cartEdited();
    QCoro::Task<> _saveDraft();
    QCoro::Task<> _showPriceDialog(ArticuloFeria articulo);
    QCoro::Task<> _editNotes(int lineId);
    QCoro::Task<comandaimport::Outcome> _addImported(comandaimport::Item item);

    QString _draftId;
    DraftServiceFeria _draftService;
    ProductPictures _pictures;

    QList<FeriaCartLine> _cart;
    int _nextLineId = 1;
    bool _assigningTable = false;
    bool _left = false;
};

// Frees a fair table taken for a sale that was not sent. Nothing waits for it: a failure is
// only written to the console.
QCoro::Task<> releaseUnusedFeriaTable(std::shared_ptr<MySqlService> service, QString mesapvn);

#pragma once

#include "app/keyboard_wedge.h"
#include "app/load_state.h"
#include "app/product_pictures.h"
#include "app/screen.h"
#include "app/view_list.h"
#include "models/cart_item.h"
#include "models/person.h"
#include "models/user.h"
#include "screens/comanda_import/comanda_import.h"
#include "screens/products_screen/cart_line.h"
#include "screens/products_screen/catalogue_browser.h"
#include "services/draft_service.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class MySqlService;

// What the catalogue is opened with.
struct ProductsArguments {
    QString mesapvn;
    User user;
    std::optional<QString> deliveryInfo; // a delivery table's customer
    // The table has no order yet: the cart is kept as the table's draft, and the diners may get
    // separate accounts.
    bool newOrder = false;
    QList<Person> people; // none: the table's "General" diner
    QList<CartItem> cart;
};

// The catalogue where a waiter builds the cart of one table: the articles as a filterable grid
// of cards under one tab per category, the cart with its diners, the best sellers, and the
// hand-over to the review that sends the order.
class ProductsScreen : public Screen, public CatalogueBrowser<ProductsScreen, Categoria> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the logic")
    Q_PROPERTY(LoadState::Value loadState READ loadState NOTIFY catalogueChanged)
    Q_PROPERTY(QString failureText READ failureText NOTIFY catalogueChanged)
    Q_PROPERTY(QStringList tabs READ tabs NOTIFY catalogueChanged)
    Q_PROPERTY(QVariantList pages READ pagesForView NOTIFY catalogueChanged)
    Q_PROPERTY(int selectedTab READ selectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(LoadState::Value linesState READ linesState NOTIFY linesChanged)
    Q_PROPERTY(QStringList lineOptions READ lineOptions NOTIFY linesChanged)
    Q_PROPERTY(int selectedLine READ selectedLine NOTIFY filterChanged)
    Q_PROPERTY(int statusFilter READ statusFilter NOTIFY filterChanged)
    Q_PROPERTY(QString search READ search NOTIFY filterChanged)
    Q_PROPERTY(bool filtersVisible READ filtersVisible NOTIFY filterChanged)
    Q_PROPERTY(QStringList dinerNames READ dinerNames NOTIFY dinersChanged)
    Q_PROPERTY(bool severalDiners READ severalDiners NOTIFY dinersChanged)
    Q_PROPERTY(bool canSeparateAccounts READ canSeparateAccounts NOTIFY dinersChanged)
    Q_PROPERTY(bool creatingAccounts READ creatingAccounts NOTIFY creatingAccountsChanged)
    Q_PROPERTY(int cartCount READ cartCount NOTIFY cartChanged)
    Q_PROPERTY(QString cartTotal READ cartTotalText NOTIFY cartChanged)
    Q_PROPERTY(QVariantList cartLines READ cartLinesForView NOTIFY cartChanged)
    Q_PROPERTY(ProductPictures *pictures READ pictures CONSTANT)

public:
    // Reads the table's draft first when a new order starts without a cart, then loads the
    // catalogue.
    ProductsScreen(AppShell &shell, ProductsArguments arguments);

    QString title() const override { return QStringLiteral("Mesa ") + _mesapvn; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Products/ProductsView.qml"));
    }

    QString search() const { return _filter.search; }
    QStringList dinerNames() const;
    bool severalDiners() const { return _people.size() > 1; }
    // Only a new order with its one diner may be separated, so at most once.
    bool canSeparateAccounts() const { return _newOrder && _people.size() == 1; }
    bool creatingAccounts() const { return _creatingAccounts; }
    int cartCount() const;
    QString cartTotalText() const;
    QVariantList cartLinesForView() const;
    ProductPictures *pictures() { return &_pictures; }

    const QList<CartLine> &cart() const { return _cart; }
    const QList<Person> &people() const { return _people; }
    const std::optional<QString> &deliveryInfo() const { return _deliveryInfo; }

    // What the view asks for.
    Q_INVOKABLE void setSearch(const QString &text) {
        if (_setSearch(text))
            emit filterChanged();
    }
    // 0 for every line, else the line at that place of lineOptions.
    Q_INVOKABLE void selectLine(int option) { _selectLine(option); }
    Q_INVOKABLE void selectStatus(int status) { _selectStatus(status); }
    Q_INVOKABLE void selectTab(int tab) { _selectTab(tab); }
    Q_INVOKABLE void toggleFilters() { _toggleFilters(); }
    Q_INVOKABLE void reconnect() { _reconnect(); }
    Q_INVOKABLE void openProduct(const QString &codart);
    Q_INVOKABLE void quickAdd(const QString &codart);
    Q_INVOKABLE void changeQuantity(int lineId, int delta);
    Q_INVOKABLE void removeLine(int lineId);
    Q_INVOKABLE void editNotes(int lineId);
    Q_INVOKABLE void separateAccounts() { _separateAccounts(); }
    Q_INVOKABLE void showRecommendations() { _showRecommendations(); }
    // Reads a customer's comanda QR code with the scanner and adds its order for the table's
    // first diner.
    Q_INVOKABLE void scanAndLoadOrder() { _scanAndLoadOrder(); }
    Q_INVOKABLE void next() { _goToReview(); }
    Q_INVOKABLE static int columnsFor(qreal width) { return productGridColumns(width); }

signals:
    void catalogueChanged();
    void selectedTabChanged();
    void linesChanged();
    void filterChanged();
    void dinersChanged();
    void creatingAccountsChanged();
    void cartChanged();

private:
    friend class ProductsScreenProbe; // tests and benchmarks drive the flows directly

    // Start-up and loads
    QCoro::Task<> _start(bool readDraft);
    QCoro::Task<> _loadDraft();
    // Starts both loads; completes when the categories are in, with their failure if any.
    QCoro::Task<std::optional<QString>> _startLoads();
    QCoro::Task<> _reconnect();
    // Saves the draft of a new order after a change of the cart or the diners.
    QCoro::Task<> _saveDraft();
    // The cart on screen stays whatever happens to its draft: a failure is written to the console.
    static QCoro::Task<> _awaitDraftWrite(QFuture<void> write);

    // The cart
    QList<CartItem> _cartItems() const { return cartItemsOf(_cart); }
    void _setCart(const QList<CartItem> &items);
    void _setPeople(QList<Person> people);
    // The table's own diner, whose id is the table code.
    QList<Person> _generalDiner() const;
    CartLine *_line(int lineId) { return findCartLine(_cart, lineId); }
    QCoro::Task<std::optional<QString>> _chooseDiner();
    QCoro::Task<> _quickAdd(Articulo articulo);
    QCoro::Task<> _showAddDialog(Articulo articulo);
    void _addToCart(const Articulo &articulo, int quantity, const QString &freeNote,
                    const QString &personId, const QList<Articulo> &flavours);
    QCoro::Task<> _editNotes(int lineId);
    QCoro::Task<> _separateAccounts();
    void _setCreatingAccounts(bool creating);

    // Best sellers
    QCoro::Task<> _showRecommendations();
    QCoro::Task<> _addRecommended(QString codart);

    // The review
    QCoro::Task<> _goToReview();

    // The comanda QR import
    QCoro::Task<> _scanAndLoadOrder();
    QCoro::Task<> _loadOrder(QString text);
    QCoro::Task<comandaimport::Outcome> _addImported(comandaimport::Item item, QString personId);

    QString _mesapvn;
    User _user;
    bool _newOrder;
    std::optional<QString> _deliveryInfo;
    QList<Person> _people;
    QList<CartLine> _cart;
    int _nextLineId = 1;
    // Typed on the review, kept for the next one.
    QString _observacion;
    bool _reviewOpen = false;

    std::shared_ptr<MySqlService> _service;
    DraftService _draftService;
    ProductPictures _pictures;

    bool _creatingAccounts = false;

    // A hardware scanner typing a code while the catalogue is in use imports it the same way.
    KeyboardWedge _wedge{_shell, *this, [this](const QString &text) { _loadOrder(text); }};
};

#pragma once

#include "db/connection_settings.h"
#include "models/account.h"
#include "models/articulo.h"
#include "models/categoria.h"
#include "models/categoria_feria.h"
#include "models/cliente.h"
#include "models/cliente_espera.h"
#include "models/cliente_feria.h"
#include "models/cliente_mesa.h"
#include "models/comanda.h"
#include "models/iva_rates.h"
#include "models/linea.h"
#include "models/mesa_pv.h"
#include "models/order.h"
#include "models/preorder_header.h"
#include "models/preorder_item.h"
#include "models/preorder_result.h"
#include "models/reserva.h"
#include "models/user.h"

#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QStringList>
#include <QVariantMap>
#include <chrono>
#include <memory>
#include <optional>

class MySqlConnection;
class ConnectionPool;
class Value;

// The one gateway to the ERP's database. Every operation returns a QFuture and runs as plain
// blocking code on the database thread pool: acquire a pooled connection, run the statements,
// give the connection back whatever happens.
//
// Instances are cheap (each screen makes its own): the connections live in two process-wide
// pools. An instance keeps only its copy of the settings and its caches, and stays alive while
// one of its operations runs.
class MySqlService : public std::enable_shared_from_this<MySqlService> {
public:
    static inline const QString restaurante = QStringLiteral("restaurante");
    static inline const QString zolmarf = QStringLiteral("zolmarf");

    // Longest an operation waits for a pooled connection while all are lent out.
    static constexpr std::chrono::seconds defaultPoolWaitLimit{30};

    // Never blocks: settings and tax rates load in the background.
    static std::shared_ptr<MySqlService>
    create(std::chrono::milliseconds poolWaitLimit = defaultPoolWaitLimit);
    ~MySqlService();

    // Completes when the loading started by create() is done.
    QFuture<void> initialized() const { return _initialization; }

    // Re-reads the settings and empties both pools: idle connections close now; connections
    // lent out fail their next statement and close when given back.
    QFuture<void> reloadSettings();
    IvaRates ivaRates() const;

    // Staff
    QFuture<User> login(const QString &rifper);
    QFuture<void> updatePersonalData(const QString &codper, const QString &dirper,
                                     const QString &nomper, const QString &telper);

    // Customers and fair tables
    // Up to 20 customers whose code, name or phone contains the trimmed text.
    QFuture<QList<Cliente>> searchClientes(const QString &text);
    // Puts the sale's customer on a fair table and creates or updates it in `clientes`.
    QFuture<void> upsertClienteForFeria(const QString &cedula, const QString &mesapvn,
                                        const QString &nombre, const QString &telefono);
    // Fails when the table is missing or carries no customer name.
    QFuture<ClienteMesa> getClientDataForTable(const QString &mesapvn);
    // Active fair tables carrying a customer name and phone, by name.
    QFuture<QList<ClienteFeria>> getFeriaClientsToNotify();
    // Claims a free fair table for a new sale (marks it as being occupied) and returns its code.
    QFuture<QString> findAndMarkNextFeriaTable();
    // Claims the fair table chosen on the floor for a sale (marks it as being occupied, as
    // findAndMarkNextFeriaTable does), deciding under its row lock: refused while another device
    // occupies it or it has an open account.
    QFuture<void> markFeriaTable(const QString &mesapvn);

    // Notifications
    // Longest a relay call may take, so a relay that never answers cannot hold a screen.
    static constexpr std::chrono::seconds relayTimeLimit{15};
    // Sends `message` to `phone` through the notification relay of the installation
    // (RELAY_URL); fails unless the relay confirms.
    QFuture<void> sendWhatsAppMessage(const QString &phone, const QString &message);

    // Waiting list and reservations
    // Guests still waiting, oldest arrival first. Never fails: an empty list instead.
    QFuture<QList<ClienteEspera>> getWaitingList();
    // A waiting guest and how long they have waited, measured by the database server's clock:
    // the server stamps the arrival, so the device's clock and time zone play no part.
    struct WaitingGuest {
        ClienteEspera cliente;
        qint64 waitedSeconds = 0;
    };
    // The same guests with their waits; fails on an outage, so a screen can tell an outage
    // from an empty list.
    QFuture<QList<WaitingGuest>> readWaitingList();
    QFuture<void> addToWaitingList(int cantidadPersonas, const QString &nombre,
                                   const QString &telefono);
    QFuture<void> cancelWaitingCustomer(int idEspera);
    QFuture<void> seatCustomer(int idEspera);
    // Active reservations of the month of `month`, in date and time order. Never fails.
    QFuture<QList<Reserva>> getActiveReservationsForMonth(const QDateTime &month);
    // The same reservations, given a calendar day of the month; fails on an outage, so the
    // calendar never shows a month it could not read as a month without reservations.
    QFuture<QList<Reserva>> readActiveReservationsForMonth(QDate month);

    // Tables
    QFuture<QList<MesaPv>> getMesasPv();
    // The state of every visible table.
    QFuture<QList<MesaStatus>> getMesasStatus();
    // Never fails.
    QFuture<void> cleanupInactiveGhostTables();
    QFuture<void> clearMesaAlert(const QString &mesapvn);
    QFuture<void> clearReservation(const QString &mesapvn);
    // Refuses, changing nothing, when any of the tables is no longer free and visible by the
    // time the link is written.
    QFuture<void> linkEmptyTables(const QString &mainMesapvn, const QStringList &mesapvns);
    // The number of tables released; 0 when the group was released already.
    QFuture<int> releaseMergedTables(const QString &mainMesapvn);
    QFuture<void> liberarQrMesa(const QString &mesapvn);
    // Moves the open account of `source` to `destination`, which must be a visible, ordinary,
    // free table without an active reservation or an alert. Refused while `source` has
    // separate accounts, which would stay behind.
    QFuture<void> changeOrderTable(const QString &codper, const QString &destination,
                                   const QString &source);

    // Catalogue
    // Flavour groups in first-seen order, "Otros" (articles without a line) last.
    using GroupedFlavors = QList<std::pair<QString, QList<Articulo>>>;

    // Never empty: without groups, the one category "Sin Categorías".
    QFuture<QList<Categoria>> getCategories();
    QFuture<QList<Linea>> getLineas();
    // Up to five maps readable by Articulo::fromJson, best sellers first; only the articles of
    // the group when a non-empty group code is given.
    QFuture<QList<QJsonObject>> getTopSoldProducts(const std::optional<QString> &codgru = {});
    QFuture<std::optional<Articulo>> getArticuloByCodart(const QString &codart);
    QFuture<GroupedFlavors> getGroupedFlavorsByCodmar(const QString &codmar);
    // Never fails.
    QFuture<QStringList> getUbicacionesArticulos();
    QFuture<QList<CategoriaFeria>> getCategoriasFeria();
    // From the photo database, cached per instance (also "no photo"); never fails, and a failed
    // lookup is tried again next time.
    QFuture<std::optional<QByteArray>> getProductImage(const QString &codart);
    // Orders
    // Writes the table's open account and a kitchen ticket for `items` in one transaction,
    // with the database's prices and tax types; transient server conflicts are retried on a
    // fresh connection (three attempts in all).
    //
    // Whether the table already has an open account is decided inside that transaction, with
    // the table's row locked: when it has one (another device opened the table meanwhile),
    // the lines join it and its totals are recomputed from all its lines, so two devices
    // sending to one free table end with one account.
    QFuture<PreOrderResult> createPreOrder(const PreOrderHeader &header,
                                           const QList<PreOrderItem> &items);

    // A diner's own account of a table: a ghost table of `mesapvn` named `nombre`.
    struct SeparateAccount {
        QString nombre;
        QString mesapvn; // the table it belongs to
    };
    // Where a batch went: its ticket, and the account that holds its lines.
    struct SentPreOrder {
        PreOrderResult result;
        QString mesapvn;
    };
    // createPreOrder for one diner's lines (header.mesapvn is the diner's account). When
    // `separate` describes that account and its ghost table is gone (the floor removes ghost
    // tables left without an order), a new ghost table of the same name is made in the same
    // transaction and takes the lines.
    QFuture<SentPreOrder> sendPreOrder(const PreOrderHeader &header,
                                       const QList<PreOrderItem> &items,
                                       const std::optional<SeparateAccount> &separate);
    // The table's open account, or nothing when it has none.
    QFuture<std::optional<Order>> getOrder(const QString &mesapvn);
    // A new batch for a table that has an open account: the lines join the account and go to
    // the kitchen on a ticket of their own. The result holds "seguimiento".
    QFuture<QVariantMap> addItemsToExistingOrder(const QString &codper, const QString &mesapvn,
                                                 const QList<PreOrderItem> &items,
                                                 const QString &observacion);
    // More units of the open account's line `idfave` (its row, not its article: other lines of
    // the article keep theirs); no kitchen ticket.
    QFuture<void> addQuantityToOrderItem(int idfave, const QString &codper, const QString &mesapvn,
                                         int cantidad);
    QFuture<void> updateOrderObservation(const QString &mesapvn, const QString &observacion);
    // The pre-bill request: fails when the open account is missing or already pre-billed.
    QFuture<void> updateOrderStatus(const QString &mesapvn);
    // Removes the open account and the fair customer of the table; kitchen tickets stay.
    QFuture<void> deleteOrder(const QString &mesapvn);
    // The order a fair customer picked up: deleteOrder, decided under the table's row lock and
    // only while the table still carries that customer (name and phone as listed). Refused,
    // changing nothing, when it no longer does: a list read before the table was delivered
    // and sold again must not close the next customer's order.
    QFuture<void> deliverFeriaOrder(const ClienteFeria &cliente);

    // Split accounts. A separate account is a ghost table "<table>-<n>" with its own open
    // account.
    // Units of one line, addressed by its row: several lines may carry one article with their
    // own notes and prices.
    struct ItemMove {
        int idfave = 0;
        QString codart; // the line's article, named in the refusals
        int canven = 0; // units to move
    };
    // The ghost table alone; it gets its open account with its first order. Returns its code.
    QFuture<QString> createSplitAccountMesa(const QString &nombre, const QString &mesapvn);
    // The ghost table with an empty open account. Returns its code. Creations for one table
    // take turns, so each gets a code of its own.
    QFuture<QString> createNewSplitAccount(const QString &nombre, const QString &codper,
                                           const QString &mesapvn);
    // Each moved line keeps its note and prices; at the destination its units join a line
    // of equal article, note and prices. Refused, changing nothing, when a line holds fewer
    // units than asked or either account has no open account any more.
    QFuture<void> moveItemsToSplitAccount(const QString &codper, const QString &destino,
                                          const QList<ItemMove> &moves, const QString &origen);
    // Removes a ghost table with every header and line under its code.
    QFuture<void> deleteSplitAccount(const QString &mesapvn);
    // Marks the open accounts of the table and of all its separate accounts as pre-billed.
    QFuture<void> updateStatusIcForMesaAndSplits(const QString &mesapvn);
    // The table's own account and its separate accounts that have an open account.
    QFuture<QList<Account>> getAllAccountsForMesa(const QString &mesapvn);

    // Kitchen. An empty station means every station.
    QFuture<QList<Comanda>> getActiveComandas(const QDate &day, const QString &station = {});
    QFuture<QList<Comanda>> getFinishedComandas(const QDate &day, const QString &station = {});
    // A ticket's state; from 2 on, all its lines take it too.
    QFuture<void> updateComandaGeneralStatus(int status, const QString &nrofave);
    // A line's state; the ticket is done when no line is left unfinished.
    QFuture<void> updateItemStatusAndCheckComanda(int itemId, int status, const QString &nrofave);

private:
    friend class MySqlServiceProbe; // tests and benchmarks reach the pool directly
    class Lease;

    explicit MySqlService(std::chrono::milliseconds poolWaitLimit);

    template<typename Body>
    auto run(Body body);

    void _loadSettings();
    std::shared_ptr<MySqlConnection> _getConnection(const QString &db = restaurante,
                                                    int retryCount = 0);
    void _releaseConnection(const std::shared_ptr<MySqlConnection> &connection,
                            const QString &db = restaurante);
    void _loadIvaCache();
    QList<WaitingGuest> _queryWaitingList();
    void _setWaitingState(int idEspera, const QString &estado, const QString &failureLine,
                          const QString &failureMessage);
    QList<Reserva> _queryActiveReservations(QDate month);
    static QFuture<void> _sendToRelay(const QString &relayUrl, const QString &relayToken,
                                      const QString &phone, const QString &message,
                                      std::chrono::seconds timeLimit);

    // The cached tax rates, loaded first when still absent.
    IvaRates _loadedIvaRates();
    QString _currentSerieComanda() const;

    void _cleanupDuplicateOrders(const QString &mesapvn);
    SentPreOrder _writePreOrder(const PreOrderHeader &header, const QList<PreOrderItem> &items,
                                const std::optional<SeparateAccount> &separate);
    // Inserts the next ghost table of `mesapvn`, inside the caller's transaction; its code.
    static QString _insertNextGhostTable(MySqlConnection &connection, const QString &nombre,
                                         const QString &mesapvn);
    static bool _isErrorRetryable(const std::exception &error);
    struct WrittenTicket;
    // Whether an order whose COMMIT failed is saved after all; nothing when that cannot be told.
    std::optional<bool> _savedDespiteFailedCommit(const std::exception &error,
                                                  const WrittenTicket &ticket);
    std::optional<Order> _getOrder(const QString &mesapvn);
    QList<Comanda> _getComandasByStatus(const QString &day, const QList<int> &states,
                                        const QString &station);
    static QDateTime _parseFechaHora(const Value &fecha, const Value &hora);

    ConnectionSettings settingsFor(const QString &db) const;
    static ConnectionPool &poolFor(const QString &db);

    const std::chrono::milliseconds _poolWaitLimit;
    mutable QMutex _mutex; // guards the settings, the series and the tax cache
    ConnectionSettings _settingsRestaurante;
    ConnectionSettings _settingsZolmarf;
    QString _serieComanda;
    std::optional<IvaRates> _ivaCache;

    // Photo code -> image bytes, or nullopt when the article has no photo.
    QMutex _productImageCacheMutex;
    QHash<QString, std::optional<QByteArray>> _productImageCache;
    QFuture<void> _initialization;
};

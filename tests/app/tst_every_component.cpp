// Every QML file of the program loads: each one compiles, each dialog opens with a sample
// request and each screen's view is shown, without a single QML warning. A new dialog or view
// needs its sample here (the test says so).

#include "app/dialog_requests.h"
#include "app/home_routing.h"
#include "app/main_window.h"
#include "app/placeholder_screen.h"
#include "app/restaurant_app.h"
#include "app/theme.h"
#include "screens/client_editor/client_editor.h"
#include "screens/comandas_screen/comandas_dialogs.h"
#include "screens/comandas_screen/comandas_screen.h"
#include "screens/feria_tools/feria_tools_dialogs.h"
#include "screens/kiosko_feria_screen/kiosko_feria_screen.h"
#include "screens/login_screen/connection_configuration.h"
#include "screens/login_screen/login_screen.h"
#include "screens/mesas_screen/floor_dialogs.h"
#include "screens/mesas_screen/mesas_screen.h"
#include "screens/order_feria_screen/order_feria_screen.h"
#include "screens/order_screen/order_dialogs.h"
#include "screens/order_screen/order_screen.h"
#include "screens/pre_order_feria_screen/pre_order_feria_screen.h"
#include "screens/pre_order_screen/pre_order_dialogs.h"
#include "screens/pre_order_screen/pre_order_screen.h"
#include "screens/products_feria_screen/feria_dialogs.h"
#include "screens/products_feria_screen/products_feria_screen.h"
#include "screens/products_screen/products_dialogs.h"
#include "screens/products_screen/products_screen.h"
#include "screens/reservations_calendar_screen/reservations_calendar_screen.h"
#include "screens/scanner_screen/scanner_screen.h"
#include "screens/split_screen/split_dialogs.h"
#include "screens/split_screen/split_screen.h"
#include "screens/waiting_list_screen/waiting_list_dialogs.h"
#include "services/mysql_service.h"
#include "support/test_database.h"

#include <QDirIterator>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <optional>

namespace {
const User sampleUser{"001", "Ana", "V1", "1", "Salón", "0414"};

// DialogSample pairs the QML component that a request family declares with a function that opens
// such a request on whichever DialogHost it is given. The test uses the component URL to check
// that every dialog file has a sample, and uses the function to actually open the dialog.
struct DialogSample {
    QUrl component;
    std::function<DialogRequest *(DialogHost &)> open;
};

// The lambda captures the request by value, so the sample can be opened later on the live shell's
// host. The component URL comes from the family's static component(), not from the opened request,
// so it is known before anything opens.
template<DialogFamily Request>
DialogSample dialogSample(Request request) {
    return {Request::component(), [request](DialogHost &host) { return host.open(request); }};
}

// One request of every dialog family, with every field filled in.
QList<DialogSample> dialogSamples(QObject *owner) {
    // Every model built here is parented to owner, so it lives as long as the test object and is
    // freed with it.
    auto *alerts = new AlertListModel({AlertMessage{.mesapvn = QStringLiteral("M1"),
                                                    .alertType = 2,
                                                    .timestamp = QDateTime::currentDateTime()}},
                                      owner);
    // The same pictures object serves both AddProductRequest and RecommendationsRequest below.
    auto *pictures = new ProductPictures(owner);
    // This flavour choice is shared by AddProductRequest and PriceRequest. The NoticeCenter it
    // needs is also parented to owner, so the reference it receives stays valid.
    auto *flavours = new FlavourChoice(2, *new NoticeCenter(owner), owner);
    Articulo fresa;
    fresa.codart = QStringLiteral("S01");
    fresa.desart = QStringLiteral("Fresa");
    // A single group holding a single article, so the flavour part of the dialogs has a row to
    // render.
    flavours->setGroups({{QStringLiteral("FRUTAS"), {fresa}}});
    auto *bestSellers = new BestSellers(owner);
    // One card, with every field set, so the recommendations dialog shows a filled row.
    bestSellers->setCards({{.codart = QStringLiteral("B01"),
                            .desart = QStringLiteral("Agua"),
                            .codlin = QStringLiteral("FRIAS"),
                            .price = QStringLiteral("Bs 11,60"),
                            .actionText = QStringLiteral("Añadir")}});
    // The order of this list does not matter, because both URL lists are sorted before they are
    // compared. A family left out here makes the final QCOMPARE fail, even when the entry is
    // default-constructed like AccountNameRequest{}.
    return {
        dialogSample(LineTimeRequest{.title = QStringLiteral("Pizza"),
                                     .message = QStringLiteral("Hace 5 minutos."),
                                     .registeredAt = QStringLiteral("13:45:10")}),
        dialogSample(ObservationRequest{.observation = QStringLiteral("Cumpleaños")}),
        dialogSample(QuantityRequest{.title = QStringLiteral("Mover \"Refresco\""),
                                     .label = QStringLiteral("Cantidad a mover (Máx: 5)"),
                                     .initial = QStringLiteral("1"),
                                     .confirmText = QStringLiteral("Aceptar"),
                                     .belowOne = QStringLiteral("Debe ser mayor a 0"),
                                     .maximum = 5}),
        dialogSample(AccountNameRequest{}),
        dialogSample(MessageRequest{.title = QStringLiteral("Aviso"),
                                    .message = QStringLiteral("<b>texto</b>")}),
        dialogSample(ConfirmRequest{.title = QStringLiteral("Cerrar Sesión"),
                                    .message = QStringLiteral("¿Seguro?"),
                                    .cancelText = QStringLiteral("Cancelar"),
                                    .confirmText = QStringLiteral("Sí"),
                                    .confirmColor = palette::failure}),
        dialogSample(ChoiceRequest{.title = QStringLiteral("Pedido en progreso"),
                                   .options = {{.value = QStringLiteral("a"),
                                                .text = QStringLiteral("Continuar"),
                                                .icon = QStringLiteral("play_arrow")},
                                               {.text = QStringLiteral("Limpiar"),
                                                .icon = QStringLiteral("close"),
                                                .color = palette::failure}}}),
        dialogSample(SelectTableRequest{.title = QStringLiteral("Paso 1"),
                                        .message = QStringLiteral("Selecciona"),
                                        .tables = {{"M1", "Salón"}, {"M2", ""}},
                                        .icon = QStringLiteral("link")}),
        dialogSample(SelectTablesRequest{.title = QStringLiteral("Paso 2"),
                                         .message = QStringLiteral("Selecciona"),
                                         .tables = {{"M1", "Salón"}, {"M2", ""}}}),
        dialogSample(ProfileRequest{
            .current = {.nombre = QStringLiteral("Ana"),
                        .telefono = QStringLiteral("0414"),
                        .ubicacion = QStringLiteral("Salón")},
            .ubicaciones = {QStringLiteral("Sin Asignar"), QStringLiteral("Salón")}}),
        dialogSample(DeliveryInfoRequest{}),
        dialogSample(AlertCenterRequest{.alerts = alerts}),
        dialogSample(ProgressRequest{.message = QStringLiteral("Cargando...")}),
        dialogSample(NotificationCenterRequest{
            .rows = new FeriaTableModel({{"F1", "Ana", "584141234567"}, {"F2", "Beto", "0424"}},
                                        owner)}),
        dialogSample(
            OccupiedTablesRequest{.rows = new FeriaTableModel({{"F1", "Sin nombre", ""}}, owner)}),
        dialogSample(ConfigAccessRequest{}),
        dialogSample(ManualConfigRequest{.current = {.host = QStringLiteral("db"),
                                                     .port = QStringLiteral("3306"),
                                                     .user = QStringLiteral("caja"),
                                                     .password = QStringLiteral("x"),
                                                     .database = QStringLiteral("erp"),
                                                     .serie = QStringLiteral("CM")}}),
        dialogSample(EditLineRequest{.title = QStringLiteral("Modificar \"Pizza\""),
                                     .cantidad = 2,
                                     .prioridad = true,
                                     .state = new LineEditState(QStringLiteral("Sin sal"), owner)}),
        dialogSample(ExtraChoiceRequest{.extras = {{QStringLiteral("X1"), QStringLiteral("Queso"),
                                                    QStringLiteral("Bs 2,32")}}}),
        dialogSample(AddProductRequest{.codart = QStringLiteral("P01"),
                                       .desart = QStringLiteral("Helado"),
                                       .obsart = QStringLiteral("De la casa"),
                                       .pictures = pictures,
                                       .flavours = flavours,
                                       .withFlavours = true}),
        dialogSample(
            NotesRequest{.desart = QStringLiteral("Helado"), .note = QStringLiteral("sin cono")}),
        dialogSample(PriceRequest{.desart = QStringLiteral("Helado"),
                                  .priceBs = QStringLiteral("Bs. 40,00"),
                                  .priceUsd = QStringLiteral("$4.00"),
                                  .flavours = flavours,
                                  .withFlavours = true}),
        dialogSample(SeparateAccountsRequest{}),
        dialogSample(AlertSettingsRequest{.first = 10, .second = 20}),
        dialogSample(AddGuestRequest{}),
        dialogSample(DateRequest{.first = QDate(2020, 1, 1),
                                 .last = QDate(2026, 12, 18),
                                 .initial = QDate(2026, 12, 17)}),
        dialogSample(RecommendationsRequest{.bestSellers = bestSellers, .pictures = pictures}),
        dialogSample(ClientEditorRequest{
            .editor = new ClientEditor(
                MySqlService::create(), *new NoticeCenter(owner),
                {QStringLiteral("Ana"), QStringLiteral("0414123"), QStringLiteral("V1")}, owner)}),
    };
}

// Every screen, as the application opens it.
QList<std::function<Screen *(AppShell &)>> screenSamples() {
    // Each entry is a factory, not a screen, because a screen needs the live shell from init and
    // is built only when the test reaches it. The screen is created on the heap and then handed to
    // the navigator.
    return {
        [](AppShell &shell) { return new LoginScreen(shell); },
        [](AppShell &shell) {
            // This is an order screen for table M1, with the table marked as open.
            return new OrderScreen(
                shell,
                {.mesapvn = QStringLiteral("M1"), .user = sampleUser, .isMesaAbierta = true});
        },
        [](AppShell &shell) {
            // Only the table id is set on the order; every other field keeps its default.
            Order order;
            order.mesapvn = QStringLiteral("M1");
            return new SplitScreen(shell, order, sampleUser);
        },
        [](AppShell &shell) { return new MesasScreen(shell, sampleUser); },
        [](AppShell &shell) { return new KioskoFeriaScreen(shell, sampleUser); },
        [](AppShell &shell) { return new OrderFeriaScreen(shell, QStringLiteral("F1")); },
        [](AppShell &shell) {
            return new ProductsFeriaScreen(shell, QStringLiteral("F1"), sampleUser);
        },
        [](AppShell &shell) { return new ComandasScreen(shell); },
        [](AppShell &shell) { return new ReservationsCalendarScreen(shell); },
        [](AppShell &shell) { return new WaitingListScreen(shell); },
        [](AppShell &shell) {
            // The placeholder gets a title and a body text, so both show in its view.
            return new PlaceholderScreen(shell, QStringLiteral("Mesa M1"),
                                         QStringLiteral("Nombre: Juan"));
        },
        [](AppShell &shell) {
            // The queso line copies pizza, so both share code A1 and price 11.6 and differ only in
            // description.
            Articulo pizza;
            pizza.codart = QStringLiteral("A1");
            pizza.desart = QStringLiteral("Pizza");
            pizza.preciop = 11.6;
            Articulo queso = pizza;
            queso.desart = QStringLiteral("Queso");
            // The cart covers a priority line with quantity 2, a line carrying a note, and a line
            // for the second person M1-1. Each personId matches an entry in the people list below.
            const QList<CartItem> cart = {
                {.articulo = pizza, .quantity = 2, .esPrioridad = true, .personId = "M1"},
                {.articulo = queso, .notes = "Extra para: Pizza", .personId = "M1"},
                {.articulo = pizza, .personId = "M1-1"}};
            return new PreOrderScreen(shell, {.mesapvn = QStringLiteral("M1"),
                                              .cart = cart,
                                              .people = {{"M1", "General"}, {"M1-1", "Ana"}},
                                              .user = sampleUser,
                                              .deliveryInfo = QStringLiteral("Nombre: Juan")});
        },
        [](AppShell &shell) {
            // The price is set in both currencies, 40 Bs and 4 USD, so the feria pre-order view
            // has both to show.
            ArticuloFeria helado;
            helado.codart = QStringLiteral("P01");
            helado.desart = QStringLiteral("Helado");
            helado.precioFinalBs = 40;
            helado.precioFinalUsd = 4;
            return new PreOrderFeriaScreen(
                shell, {.mesapvn = QStringLiteral("F1"),
                        .user = sampleUser,
                        .cart = {{.articulo = helado, .quantity = 2, .notes = "Sin cono"}}});
        },
        [](AppShell &shell) {
            // This is the products screen opened for a new order on table M1.
            return new ProductsScreen(
                shell, {.mesapvn = QStringLiteral("M1"), .user = sampleUser, .newOrder = true});
        },
        [](AppShell &shell) { return new ScannerScreen(shell); },
    };
}

// Every QML file compiled into the program whose name ends with `suffix`, as URLs.
QList<QUrl> qmlFiles(const QString &suffix = {}) {
    // The list is filled from the program's compiled-in resources, not from the source tree.
    QList<QUrl> files;
    // The search walks :/Restaurante recursively with the pattern "*" + suffix + ".qml". With the
    // default empty suffix it matches every QML file; with "View" it matches names such as
    // LoginView.qml.
    QDirIterator it(QStringLiteral(":/Restaurante"), {QStringLiteral("*") + suffix + ".qml"},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QUrl(QStringLiteral("qrc") + it.next()));
    // Sorting here lets callers compare the list directly against their own sorted lists.
    std::sort(files.begin(), files.end());
    return files;
}

// The function scans every QObject below the window for one whose "request" property holds this
// request. Objects without that property give an invalid QVariant, which converts to null and so
// never matches. The result is nullptr before the dialog has been created and after it has been
// destroyed.
QObject *dialogOf(QQuickWindow *window, DialogRequest *request) {
    for (QObject *object : window->findChildren<QObject *>())
        if (object->property("request").value<DialogRequest *>() == request)
            return object;
    return nullptr;
}
} // namespace

// Every test function gets a fresh database, shell, app, engine and main window. init builds them
// and cleanup tears them down.
class TestEveryComponent : public QObject {
    Q_OBJECT

    std::optional<TestDatabase> db;
    // The fixtures are optional so that init can construct them in place and cleanup can destroy
    // them in a chosen order.
    std::optional<AppShell> shell;
    std::optional<RestaurantApp> app;
    std::optional<QQmlApplicationEngine> engine;
    // This is the main window returned by loadMainWindow. It is reassigned by every init and never
    // reset by cleanup.
    QQuickWindow *window = nullptr;

private slots:
    // Construction runs from the bottom up: database, shell with the home routing, the app bound
    // to the shell, the QML engine, and finally the window that loads with all three.
    void init() {
        db.emplace();
        shell.emplace(homeRouting());
        app.emplace(*shell, std::nullopt);
        engine.emplace();
        window = loadMainWindow(*engine, *shell, *app);
        QVERIFY(window);
        // The checks below look for items inside the window, so the window must be exposed first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Whatever a file does wrong at run time shows as a warning: none may appear.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    }

    // Teardown runs in the reverse order of init, so the engine and its QML objects go before the
    // app and shell they were built on. The database goes last.
    void cleanup() {
        engine.reset();
        app.reset();
        shell.reset();
        db.reset();
    }

    // Each QML file is compiled with the fixture's engine. When a file fails, errorString becomes
    // the failure message.
    void everyFileCompiles() {
        const QList<QUrl> files = qmlFiles();
        // Requiring more than 10 files keeps the loop from passing vacuously if the resource scan
        // finds nothing.
        QVERIFY(files.size() > 10);
        for (const QUrl &file : files) {
            QQmlComponent component(&*engine, file);
            QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        }
    }

    // For each sample the test opens the request on the shell's dialog host. It then waits for QML
    // to create an object carrying that request, waits for it to report opened, closes the
    // request, and waits for the object to be destroyed.
    void everyDialogOpensWithItsRequest() {
        QList<QUrl> sampled;
        for (const DialogSample &sample : dialogSamples(this)) {
            sampled.append(sample.component);
            DialogRequest *request = sample.open(*shell->dialogs());
            QTRY_VERIFY2(dialogOf(window, request), qPrintable(sample.component.toString()));
            // A QPointer is used so that the dialog's destruction after close() can be observed as
            // it turning null.
            QPointer dialog = dialogOf(window, request);
            QTRY_VERIFY(dialog->property("opened").toBool());
            request->close();
            QTRY_VERIFY(!dialog);
        }
        // Dialog files are those whose names end in Dialog or BottomSheet.
        QList<QUrl> dialogs =
            qmlFiles(QStringLiteral("Dialog")) + qmlFiles(QStringLiteral("BottomSheet"));
        // These two files are left out of the comparison, so they need no sample.
        dialogs.removeAll(QUrl(QStringLiteral("qrc:/Restaurante/RequestDialog.qml")));
        dialogs.removeAll(QUrl(QStringLiteral("qrc:/Restaurante/controls/BottomSheet.qml")));
        // The list is sorted again because joining two sorted lists does not give a sorted list.
        std::sort(dialogs.begin(), dialogs.end());
        std::sort(sampled.begin(), sampled.end());
        QCOMPARE(sampled, dialogs); // a dialog without a sample request here
    }

    // Each screen is shown by replacing the whole stack with it. The test then waits until the
    // item on top of the QML "screenStack" exposes that same Screen through its "screen" property.
    void everyViewShowsItsScreen() {
        QList<QUrl> shown;
        for (const auto &make : screenSamples()) {
            Screen *screen = make(*shell);
            // The view URL is recorded before replaceAll, which takes the screen over.
            shown.append(screen->view());
            shell->navigator()->replaceAll(screen);
            // The stack is looked up by object name on every pass, so it is always read from the
            // current window.
            auto *stack = window->findChild<QObject *>(QStringLiteral("screenStack"));
            QTRY_COMPARE(stack->property("currentItem")
                             .value<QObject *>()
                             ->property("screen")
                             .value<Screen *>(),
                         screen);
            QVERIFY(QTest::qWaitForWindowExposed(window));
        }
        std::sort(shown.begin(), shown.end());
        // If two samples share a view, shown holds that URL twice and the comparison with the file
        // list fails.
        QCOMPARE(shown, qmlFiles(QStringLiteral("View"))); // a view without a screen here
    }
};

QTEST_MAIN(TestEveryComponent)
#include "tst_every_component.moc"

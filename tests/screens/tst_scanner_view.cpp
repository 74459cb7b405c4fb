// The scanner screen as the operator sees it on a device without a camera (the test machines
// have none), the pictures it cannot read, and a hardware scanner typing a code into the window
// of the kiosk and of the waiter's catalogue. With RESTAURANTE_SCREENSHOTS naming a folder, the
// scanner screen is saved there too.

#include "app/keyboard_wedge.h"
#include "screens/feria_fixture.h"
#include "screens/products_fixture.h"
#include "screens/scanner_screen/scanner_screen.h"
#include "support/program_window.h"
#include "support/quick_items.h"
#include "tst_comanda_import_tokens.h"

#include <QDir>
#include <QMediaDevices>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace comandatokens;

class TestScannerView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    QTemporaryDir installation;
    std::optional<ProductsFixture> products;
    std::optional<FeriaFixture> feria;
    std::optional<ProgramWindow> program;
    qint64 clock = 0; // the keyboard's clock, in ms

    void showWindow(AppShell &shell) {
        program.emplace(shell);
        window = program->window;
        QVERIFY(window);
        window->resize(1000, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // Types `text` into the window, `gap` ms of the keyboard's clock apart, and Enter after it
    // when `enter`.
    void typeKeys(const QString &text, qint64 gap, bool enter) {
        for (const QChar character : text) {
            clock += gap;
            QTest::keyClick(window, character.toLatin1());
        }
        if (enter) {
            clock += gap;
            QTest::keyClick(window, Qt::Key_Return);
        }
    }

    void screenshot(const QString &name) {
        const QString folder = qEnvironmentVariable("RESTAURANTE_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QVERIFY(QQuickTest::qWaitForPolish(window));
        QVERIFY(window->grabWindow().save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

private slots:
    void initTestCase() {
        QVERIFY(installation.isValid());
        useInstallationKey(installation);
        KeyboardWedge::useClock([this] { return clock; });
    }

    void cleanup() {
        program.reset();
        products.reset();
        feria.reset();
    }

    void withoutACamera() {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("This machine has a camera");
        products.emplace();
        showWindow(products->shell);
        ProductsScreen &catalogue = products->open();
        QTRY_VERIFY(shows(QStringLiteral("scanButton")));
        click(QStringLiteral("scanButton"));
        QTRY_VERIFY(shows(QStringLiteral("noCamera")));
        auto *scanner = qobject_cast<ScannerScreen *>(products->shell.navigator()->top());
        QVERIFY(scanner);
        // The scanner's page, once it has slid in.
        QObject *stack = window->findChild<QObject *>(QStringLiteral("screenStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        QCOMPARE(page->property("screen").value<ScannerScreen *>(), scanner);
        QCOMPARE(text(QStringLiteral("pageTitle"), page),
                 QStringLiteral("Apuntar al QR del Cliente"));
        QCOMPARE(text(QStringLiteral("cameraProblem"), page),
                 QStringLiteral("Este dispositivo no tiene ninguna cámara."));
        QVERIFY(shows(QStringLiteral("chooseImage"), page));
        QVERIFY(shows(QStringLiteral("chooseImageButton"), page));
        QVERIFY(!shows(QStringLiteral("cameraView"), page));
        QVERIFY(!shows(QStringLiteral("scanFrame"), page));
        screenshot(QStringLiteral("scanner-without-camera"));

        // Pictures that hold no code: a notice each, and the screen stays.
        QTemporaryDir pictures;
        const QString broken = pictures.filePath(QStringLiteral("rota.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no es una imagen");
        file.close();
        scanner->readImageFile(QUrl::fromLocalFile(broken));
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("No se pudo abrir la imagen «rota.png»."));
        products->takeNotices();
        QImage blank(400, 400, QImage::Format_RGB32);
        blank.fill(Qt::white);
        const QString white = pictures.filePath(QStringLiteral("blanca.png"));
        QVERIFY(blank.save(white));
        scanner->readImageFile(QUrl::fromLocalFile(white));
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("No se encontró ningún código legible en la imagen elegida."));
        QCOMPARE(products->shell.navigator()->top(), scanner);

        // Going back imports nothing.
        click(QStringLiteral("backButton"), page);
        QTRY_COMPARE(products->shell.navigator()->top(), &catalogue);
        products->takeNotices();
        QVERIFY(catalogue.cart().isEmpty());
        QVERIFY(products->dialogs.components.isEmpty());
    }

    // A scanner's burst imports its code; the focused search field gets none of it.
    void scannerBurstOnTheKiosk() {
        feria.emplace();
        showWindow(feria->shell);
        KioskoFeriaScreen &kiosk = feria->openKiosk();
        QTRY_VERIFY(shows(QStringLiteral("searchField")));
        item(QStringLiteral("searchField"))->forceActiveFocus();
        typeKeys(token(order({comandatokens::item("B01", 3)})), 5, true);
        QTRY_COMPARE(kiosk.cart().size(), 1);
        QCOMPARE(kiosk.cart().first().item.articulo.codart, QStringLiteral("B01"));
        QCOMPARE(kiosk.cart().first().item.quantity, 3);
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("Se añadieron 1 productos del QR."));
        clock += 1000;
        QCOMPARE(text(QStringLiteral("searchField")), QString());
        QVERIFY(feria->dialogs.components.isEmpty());
    }

    // What a person types stays in the field, however it ends.
    void typingStaysInTheSearch_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("enter");
        QTest::newRow("slow typing") << QStringLiteral("agua") << 200 << false;
        QTest::newRow("slow typing ending in Enter")
            << QStringLiteral("eyJhbGciOiJIUzI1NiJ9") << 120 << true;
        QTest::newRow("fast but short") << QStringLiteral("cafe") << 5 << true;
        QTest::newRow("fast but no Enter") << QStringLiteral("chocolate") << 5 << false;
    }

    void typingStaysInTheSearch() {
        QFETCH(QString, typed);
        QFETCH(int, gap);
        QFETCH(bool, enter);
        products.emplace();
        showWindow(products->shell);
        ProductsScreen &catalogue = products->open();
        QTRY_VERIFY(shows(QStringLiteral("searchField")));
        item(QStringLiteral("searchField"))->forceActiveFocus();
        typeKeys(typed, gap, enter);
        clock += 1000; // the last keys are let through once the gap is over
        QTRY_COMPARE(text(QStringLiteral("searchField")), typed);
        QCOMPARE(catalogue.search(), typed);
        QVERIFY(catalogue.cart().isEmpty());
        QVERIFY(!products->shell.notices()->showing());
    }
};

QTEST_MAIN(TestScannerView)
#include "tst_scanner_view.moc"

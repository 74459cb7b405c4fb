// The catalogue's real view, rendered offscreen: the grid's columns, the add dialog with its
// flavours and quantity, the cart bar and sheet, and pictures, hostile ones included.

#include "screens/products_fixture.h"
#include "support/program_window.h"
#include "support/quick_items.h"

#include <QBuffer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <sys/resource.h>

namespace {
// Writes the image into an in-memory QBuffer that wraps the returned byte array, so a test gets
// the encoded file's bytes without touching disk.
QByteArray encoded(const QImage &image, const char *format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The most memory this process has held so far.
qint64 peakMemoryBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is reported in kilobytes on Linux, hence the factor of 1024. Being a high-water
    // mark, it never goes down during the run.
    return qint64(usage.ru_maxrss) * 1024;
}
} // namespace

// The window member and the item, text, shows and click helpers used below come from ViewDriver.
// window is set in init from the program's window.
class TestProductsView : public QObject, quickitems::ViewDriver {
    Q_OBJECT

    std::optional<ProductsFixture> f;
    // Built on f->shell, so it has to go before the fixture does. cleanup resets it first.
    std::optional<ProgramWindow> program;

    // The window is resized before the page opens, so the grid lays out at that width. The method
    // then waits for the first card and for the stack to stop being busy, so positions are
    // measured after the slide-in.
    void showCatalogue(int width = 1280) {
        window->resize(width, 800);
        f->open();
        QTRY_VERIFY(shows(QStringLiteral("productCard:B01")));
        // The page has slid in.
        auto *stack = window->findChild<QObject *>(QStringLiteral("screenStack"));
        QTRY_VERIFY(!stack->property("busy").toBool());
    }

private slots:
    // Runs before every test function and every data row, giving each one a fresh fixture and
    // window. The exposure wait ensures the window is rendered before anything is clicked.
    void init() {
        f.emplace();
        program.emplace(f->shell);
        window = program->window;
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() {
        program.reset();
        f.reset();
    }

    // The rows straddle the breakpoints at 550/551, 800/801 and 1100/1101, from 2 columns up to 5.
    void gridColumnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("550") << 550 << 2;
        QTest::newRow("551") << 551 << 3;
        QTest::newRow("800") << 800 << 3;
        QTest::newRow("801") << 801 << 4;
        QTest::newRow("1100") << 1100 << 4;
        QTest::newRow("1101") << 1101 << 5;
    }

    void gridColumnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        showCatalogue(width);
        QQuickItem *grid = item(QStringLiteral("productGrid"));
        QTRY_COMPARE(grid->property("columns").toInt(), columns);
        QTRY_VERIFY(shows(QStringLiteral("productCard:B02")));
        QQuickItem *first = item(QStringLiteral("productCard:B01"));
        QQuickItem *second = item(QStringLiteral("productCard:B02"));
        // 12 between the cards and around them; 3 wide for 4 high.
        const qreal side = (width - 12.0) / columns - 12;
        // Worked example for width 800 and 3 columns: side = 788/3 − 12 ≈ 250.67, height ≈ 334.22,
        // and the second card starts at 12 + 250.67 + 12 ≈ 274.67. QCOMPARE on qreal compares
        // fuzzily.
        QCOMPARE(first->width(), side);
        QCOMPARE(first->height(), side / 0.75);
        QCOMPARE(first->mapToScene({0, 0}).x(), 12.0);
        QCOMPARE(second->mapToScene({0, 0}).x(), 12.0 + side + 12);
        // Prices use a comma as the decimal separator.
        QCOMPARE(text(QStringLiteral("productPrice"), first), QStringLiteral("Bs 11,60"));
    }

    void addDialogPicksFlavoursAndQuantity() {
        showCatalogue();
        QQuickItem *helado = item(QStringLiteral("productCard:P01"));
        QCOMPARE(text(QStringLiteral("productAction"), helado), QStringLiteral("Elegir Opciones"));
        click(QStringLiteral("productOpen"), helado);
        QTRY_COMPARE(text(QStringLiteral("flavourPrompt")),
                     QStringLiteral("Elige hasta 2 sabores:"));
        QTRY_VERIFY(shows(QStringLiteral("flavour:Chocolate")));
        QCOMPARE(text(QStringLiteral("addDialogTitle")), QStringLiteral("Helado"));
        QVERIFY(shows(QStringLiteral("flavourHeading")));

        // The limit is 2, so the third flavour, Mango, is refused with a notice instead of being
        // added.
        click(QStringLiteral("flavour:Fresa"));
        click(QStringLiteral("flavour:Chocolate"));
        click(QStringLiteral("flavour:Mango"));
        QTRY_COMPARE(text(QStringLiteral("noticeText")),
                     QStringLiteral("Solo puedes elegir 2 sabores"));
        // The notice is cleared so the quantity steps run without it still shown.
        f->shell.notices()->hideCurrent();

        // At 1, minus leaves the quantity at 1, so it never drops below one. The two pluses then
        // bring it to 3.
        click(QStringLiteral("quantityMinus"));
        QCOMPARE(text(QStringLiteral("quantityField")), QStringLiteral("1"));
        click(QStringLiteral("quantityPlus"));
        click(QStringLiteral("quantityPlus"));
        QCOMPARE(text(QStringLiteral("quantityField")), QStringLiteral("3"));
        // The note is set through the field's text property rather than typed.
        item(QStringLiteral("notesField"))->setProperty("text", QStringLiteral("sin cono"));
        click(QStringLiteral("addToCartButton"));
        QTRY_VERIFY(!shows(QStringLiteral("addToCartButton")));

        // Notes list the accepted flavours in click order, then ". " and the free text. Mango is
        // absent because it was refused.
        QCOMPARE(f->line(0).notes, QStringLiteral("Fresa, Chocolate. sin cono"));
        QTRY_COMPARE(text(QStringLiteral("cartCount")), QStringLiteral("3 ítems"));
        // The bar counts units, not lines: one line of quantity 3 shows "3 ítems".
        QCOMPARE(text(QStringLiteral("cartTotal")), QStringLiteral("Bs 120,00"));
    }

    void cartSheetClosesWhenItEmpties() {
        // At 400 wide the grid falls below the 550 breakpoint. The cart bar stays hidden while the
        // cart is empty.
        showCatalogue(400);
        QVERIFY(!shows(QStringLiteral("cartBar")));
        click(QStringLiteral("addButton"), item(QStringLiteral("productCard:B01")));
        QTRY_VERIFY(shows(QStringLiteral("cartBar")));
        QVERIFY(shows(QStringLiteral("nextButton")));
        click(QStringLiteral("cartBar"));
        QObject *sheet = window->findChild<QObject *>(QStringLiteral("cartSheet"));
        // Waiting for opened rather than visible ensures the lines are read only after the sheet
        // has finished rising.
        QTRY_VERIFY(sheet->property("opened").toBool()); // risen all the way
        QQuickItem *line = item(QStringLiteral("cartLine:Agua"));
        QCOMPARE(text(QStringLiteral("lineQuantity"), line), QStringLiteral("1"));
        QCOMPARE(text(QStringLiteral("lineDiner"), line), QStringLiteral("General"));
        QCOMPARE(text(QStringLiteral("sheetTotal")), QStringLiteral("Bs 11,60"));
        click(QStringLiteral("linePlus"), line);
        // The line is looked up afresh after the change instead of reusing the earlier pointer.
        QTRY_COMPARE(text(QStringLiteral("lineQuantity"), item(QStringLiteral("cartLine:Agua"))),
                     QStringLiteral("2"));

        click(QStringLiteral("lineDelete"), item(QStringLiteral("cartLine:Agua")));
        // Deleting the only line empties the cart, which closes the sheet and hides both the bar
        // and the next button.
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QVERIFY(!shows(QStringLiteral("cartBar")));
        QVERIFY(!shows(QStringLiteral("nextButton")));
        QVERIFY(f->screen->cart().isEmpty());
    }

    void hostilePictureShowsThePlaceholder() {
        // A PNG that claims 9000 × 9000 pixels: a few kilobytes that would take 324 MB decoded.
        QImage huge(9000, 9000, QImage::Format_Mono);
        // Filled with zeros, the mono image compresses to a few kilobytes of PNG.
        huge.fill(0);
        f->addPicture(QStringLiteral("B01"), encoded(huge, "png"));
        // Released before the baseline is taken. The peak already counts its roughly 10 MB mono
        // buffer, so the final check measures only what showing the catalogue adds.
        huge = QImage();
        QImage photo(1600, 1200, QImage::Format_RGB32);
        photo.fill(Qt::darkRed);
        f->addPicture(QStringLiteral("B02"), encoded(photo, "jpeg"));
        // The same photo as a BMP is refused for its format rather than its size.
        f->addPicture(QStringLiteral("P01"), encoded(photo, "bmp"));
        const qint64 peakBefore = peakMemoryBytes();

        showCatalogue();
        QQuickItem *agua = item(QStringLiteral("productCard:B01"));
        QQuickItem *cafe = item(QStringLiteral("productCard:B02"));
        QQuickItem *helado = item(QStringLiteral("productCard:P01"));
        QTRY_VERIFY(shows(QStringLiteral("noPicture"), agua));
        QTRY_VERIFY(shows(QStringLiteral("noPicture"), helado)); // not an allowed format
        QTRY_COMPARE(item(QStringLiteral("productPicture"), cafe)->property("status").toInt(),
                     int(ProductPictures::Ready));
        QVERIFY(!shows(QStringLiteral("noPicture"), cafe));
        // Decoded at the size it is shown at, not at its own.
        QVERIFY(f->screen->pictures()->image(QStringLiteral("B02")).width() <= 512);
        QVERIFY(f->base.console.waitFor(
            QStringLiteral("DEBUG: Imagen descartada para codart: B01 (imagen demasiado grande")));
        QVERIFY(f->base.console.waitFor(QStringLiteral(
            "DEBUG: Imagen descartada para codart: P01 (formato no admitido: bmp)")));
        // The peak may grow by less than 100 MB. On failure, the message gives the growth in
        // megabytes (shifted right by 20).
        QVERIFY2(peakMemoryBytes() - peakBefore < 100 * 1024 * 1024,
                 qPrintable(QString::number((peakMemoryBytes() - peakBefore) >> 20)));
    }
};

QTEST_MAIN(TestProductsView)
#include "tst_products_view.moc"

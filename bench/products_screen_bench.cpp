// The catalogue on screen with 2,000 articles in 20 categories, each with an 800 × 600 JPEG
// picture in the photo database, rendered by the software renderer offscreen: the time from
// opening the screen to its first full grid, the time to apply one search keystroke, the frame
// time while the grid is flicked from top to bottom, and the process's memory after every
// picture was shown once (the picture cache must stay bounded).

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "app/main_window.h"
#include "app/placeholder_screen.h"
#include "app/product_picture_item.h"
#include "app/restaurant_app.h"
#include "core/diagnostics.h"
#include "process_usage.h"
#include "screens/products_screen/products_screen.h"
#include "support/quick_items.h"
#include "support/test_database.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {
constexpr int articles = 2000;
constexpr int categories = 20;

// Builds an 800 × 600 picture from a dark red to yellow gradient with 40 white ellipse outlines
// and encodes it as JPEG at quality 85. The ellipse centres step by (20, 15), so the last one sits
// at (780, 585), still inside the image.
QByteArray samplePhoto() {
    QImage photo(800, 600, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 800, 600);
    gradient.setColorAt(0, Qt::darkRed);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    painter.setPen(Qt::white);
    for (int i = 0; i < 40; ++i)
        painter.drawEllipse(QPoint(20 * i, 15 * i), 40 + i, 30 + i);
    painter.end();
    // The QBuffer writes into bytes, so the JPEG ends up in the returned array without touching
    // the disk.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "jpeg", 85);
    return bytes;
}

// Seeds one tax row, the categories and the articles, then one sample photo and one copy of it per
// article.
void fillCatalogue(TestDatabase &db, const QByteArray &photo) {
    AdminConnection &admin = db.admin();
    admin.exec(QStringLiteral("INSERT INTO iva (ivag, ivar, ivaa, FecIva) VALUES (16, 8, 31, "
                              "'2020-01-01')"));
    // Category codes are GRUPO 01 to GRUPO 20; LPAD keeps them two digits wide so the article
    // insert below can rebuild the same text.
    admin.exec(QStringLiteral("INSERT INTO grupos (codgru) SELECT CONCAT('GRUPO ', LPAD(seq, 2, "
                              "'0')) FROM seq_1_to_%1")
                   .arg(categories));
    // Article seq gets code A0001 to A2000 and group 1 + seq MOD 20; for example, seq 1 falls in
    // GRUPO 02 and seq 20 in GRUPO 01, so each of the 20 groups holds 100 articles. Prices run
    // from 10 to 99.
    admin.exec(
        QStringLiteral("INSERT INTO articulos (codart, desart, codgru, codlin, preart1, iva, "
                       "proad) SELECT CONCAT('A', LPAD(seq, 4, '0')), CONCAT('Producto ', "
                       "seq), CONCAT('GRUPO ', LPAD(1 + seq MOD %1, 2, '0')), '', 10 + seq "
                       "MOD 90, 2, 1 FROM seq_1_to_%2")
            .arg(categories)
            .arg(articles));
    // The photo goes in once as a hex literal, keyed by the test database's name.
    admin.exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) VALUES ('%1', "
                              "'muestra', x'%2')")
                   .arg(db.name(), QString::fromLatin1(photo.toHex())));
    // The server copies the sample's bytes for codes TAA0001 to TAA2000 through a subquery, so the
    // JPEG is sent from here only once.
    admin.exec(QStringLiteral("INSERT INTO zolmarf.fotos (codemp, codfot, fotob) SELECT '%1', "
                              "CONCAT('TAA', LPAD(seq, 4, '0')), (SELECT fotob FROM zolmarf.fotos "
                              "WHERE codemp = '%1' AND codfot = 'muestra') FROM seq_1_to_%2")
                   .arg(db.name())
                   .arg(articles));
}

// Returns 1 so that main can hand it straight back as the exit code.
int failed(const char *stage) {
    std::fprintf(stderr, "bench_products_screen: gave up waiting for %s\n", stage);
    return 1;
}

// Takes the values by copy, so sorting leaves the caller's list alone. With an even count it picks
// the upper middle; for example, 12 keystrokes give index 6. An empty list gives 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Integer division picks the index; for example, 50 frames give index 47. For any non-empty list
// the index is below its size.
double percentile95(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() * 95 / 100];
}

// The picture items of the grid's delegates inside its visible area.
QList<ProductPictureItem *> visiblePictures(QQuickItem *grid) {
    // The visible area is the grid's own rectangle in its own coordinates.
    QList<ProductPictureItem *> shown;
    const QRectF area(0, 0, grid->width(), grid->height());
    // Recursive walk that skips hidden subtrees. It keeps descending below a picture too, and each
    // picture's bounds are mapped into the grid before the overlap test.
    std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (auto *picture = qobject_cast<ProductPictureItem *>(item))
            if (area.intersects(picture->mapRectToItem(grid, picture->boundingRect())))
                shown.append(picture);
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(grid);
    return shown;
}

// An empty list counts as not settled, so the waits below also hold out until at least one picture
// is on screen.
bool picturesSettled(QQuickItem *grid) {
    const QList<ProductPictureItem *> shown = visiblePictures(grid);
    return !shown.isEmpty() && std::all_of(shown.begin(), shown.end(), [](auto *picture) {
        return picture->status() != ProductPictures::Loading;
    });
}
} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QUICK_BACKEND", "software");
    // A frame is drawn as soon as it is asked for, so the times below are the work of a frame
    // and not the platform's wait between frames.
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    diagnostics::setSink([](const QString &) {}); // thousands of lines would time the console

    TestDatabase db;
    const QByteArray photo = samplePhoto();
    fillCatalogue(db, photo);
    AppShell shell{homeRouting()};
    RestaurantApp restaurant(shell, std::nullopt);
    QQmlApplicationEngine engine;
    QQuickWindow *window = loadMainWindow(engine, shell, restaurant);
    if (!window)
        return failed("the window");
    // Sized before the screen opens, so the grid's columns and rows are laid out for 1280 × 800
    // from the start.
    window->resize(1280, 800);
    std::vector<double> frameMs;
    QElapsedTimer sinceFrame;
    bool timingFrames = false;
    int frames = 0;
    // Counts every frame. While timingFrames is set, it also records the milliseconds since
    // sinceFrame was last started, which the flick loop restarts just before each move.
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        ++frames;
        if (timingFrames)
            frameMs.push_back(sinceFrame.nsecsElapsed() / 1e6);
    });
    // A placeholder comes first, so the memory baseline and the opening timer start from a settled
    // window without the catalogue.
    shell.navigator()->replaceAll(new PlaceholderScreen(shell, QStringLiteral("Mesas")));
    QTest::qWait(300);
    const qint64 residentBefore = bench::residentBytes();

    // Opening: the grid of cards, then every picture on screen.
    QElapsedTimer opening;
    opening.start();
    auto *screen = new ProductsScreen(
        shell, {.mesapvn = QStringLiteral("M1"), .user = {"002", "Carlos"}, .newOrder = false});
    shell.navigator()->push(screen);
    QQuickItem *grid = nullptr;
    // The grid is looked up again on every try because it may not exist yet. Each wait gives up
    // after 60 seconds.
    if (!QTest::qWaitFor(
            [&] {
                grid = quickitems::find(window, QStringLiteral("productGrid"));
                return grid && grid->property("count").toInt() > 0 &&
                       !visiblePictures(grid).isEmpty();
            },
            60000))
        return failed("the first grid");
    // Time to the first cards.
    const double toGrid = opening.nsecsElapsed() / 1e6;
    if (!QTest::qWaitFor([&] { return picturesSettled(grid); }, 60000))
        return failed("the first pictures");
    // Time until every picture on screen has left Loading.
    const double toPictures = opening.nsecsElapsed() / 1e6;

    // One keystroke: the filter over every tab, the grids' rows and the next frame.
    const QStringList keystrokes{"1", "12", "123", "1234", "123", "12",
                                 "1", "",   "7",   "77",   "7",   ""};
    std::vector<double> keystrokeMs;
    for (const QString &search : keystrokes) {
        const int before = frames;
        QElapsedTimer keystroke;
        keystroke.start();
        screen->setSearch(search);
        window->update(); // a frame even when the cards on screen stay the same
        // A keystroke counts as applied once a frame after it has been swapped.
        if (!QTest::qWaitFor([&] { return frames > before; }, 5000))
            return failed("a keystroke's frame");
        keystrokeMs.push_back(keystroke.nsecsElapsed() / 1e6);
    }

    // Through every picture: a screenful at a time, each settled before the next.
    const qreal viewport = grid->height();
    // The largest contentY that still shows the last row: content height plus origin and bottom
    // margin, minus the visible height.
    const auto contentEnd = [grid] {
        return grid->property("contentHeight").toReal() + grid->property("originY").toReal() -
               grid->height() + grid->property("bottomMargin").toReal();
    };
    qint64 residentHalfway = 0;
    const qreal top = grid->property("contentY").toReal();
    for (qreal y = top; y < contentEnd(); y += viewport) {
        grid->setProperty("contentY", y);
        if (!QTest::qWaitFor([&] { return picturesSettled(grid); }, 60000))
            return failed("a screenful of pictures");
        // Reads memory only once, the first time the position passes the midpoint of the range.
        if (residentHalfway == 0 && y > (top + contentEnd()) / 2)
            residentHalfway = bench::residentBytes();
    }
    // Gives late decoding and freeing half a second before memory is read.
    QTest::qWait(500);
    const qint64 residentAfterPictures = bench::residentBytes();
    // Bytes of decoded pictures the screen's picture store still holds after every picture was
    // shown once.
    const qint64 heldBytes = screen->pictures()->heldBytes();
    const int fetches = screen->pictures()->fetchesStarted();

    // Flicking: the grid moves 40 points a frame from the top to the bottom.
    grid->setProperty("contentY",
                      grid->property("originY").toReal() - grid->property("topMargin").toReal());
    QTest::qWait(300);
    timingFrames = true;
    // A frame's time runs from moving contentY to that frame's swap.
    for (qreal y = grid->property("contentY").toReal() + 40; y < contentEnd(); y += 40) {
        const int before = frames;
        sinceFrame.start();
        grid->setProperty("contentY", y);
        if (!QTest::qWaitFor([&] { return frames > before; }, 5000))
            return failed("a frame of the flick");
    }
    timingFrames = false;
    const qint64 residentAfterFlick = bench::residentBytes();

    std::printf("bench_products_screen: %d articles in %d categories, each with a %lld-byte "
                "JPEG, window %dx%d, software renderer\n",
                articles, categories, qlonglong(photo.size()), window->width(), window->height());
    std::printf("bench_products_screen: opening to the first grid of cards  %8.0f ms\n", toGrid);
    std::printf("bench_products_screen: opening to its pictures shown        %8.0f ms\n",
                toPictures);
    // The keystroke list is never empty, so max_element has an element to dereference.
    std::printf("bench_products_screen: one search keystroke to its frame    %8.1f ms median, "
                "%.1f ms worst (aim: under 16)\n",
                median(keystrokeMs), *std::max_element(keystrokeMs.begin(), keystrokeMs.end()));
    std::printf("bench_products_screen: frame while flicking (%zu frames)    %8.1f ms median, "
                "%.1f ms at the 95th percentile (aim: under 16)\n",
                frameMs.size(), median(frameMs), percentile95(frameMs));
    std::printf("bench_products_screen: pictures fetched                     %8d\n", fetches);
    std::printf("bench_products_screen: decoded pictures held after all      %8.1f MB\n",
                heldBytes / 1048576.0);
    std::printf("bench_products_screen: memory before opening                %8.1f MB\n",
                residentBefore / 1048576.0);
    std::printf("bench_products_screen: memory after half the pictures       %8.1f MB\n",
                residentHalfway / 1048576.0);
    std::printf("bench_products_screen: memory after every picture           %8.1f MB\n",
                residentAfterPictures / 1048576.0);
    std::printf("bench_products_screen: memory after the flick               %8.1f MB\n",
                residentAfterFlick / 1048576.0);
    // The photo rows live in zolmarf.fotos rather than the test database's own tables, so they are
    // removed here by codemp.
    db.admin().exec(QStringLiteral("DELETE FROM zolmarf.fotos WHERE codemp = '%1'").arg(db.name()));
    return 0;
}

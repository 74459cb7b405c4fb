// The comanda QR import on the kiosk and on the waiter's catalogue, against the real database:
// the code is read by the scanner screen, checked, and its items added to the open cart, or a
// dialog says why not. Also the reading of a QR picture, as the camera's frames are read.

#include "app/theme.h"
#include "screens/feria_fixture.h"
#include "screens/products_fixture.h"
#include "screens/scanner_screen/code_reader.h"
#include "screens/scanner_screen/scanner_screen.h"
#include "tst_comanda_import_tokens.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>

using namespace comandatokens;

namespace {
// The screen that runs the import: the fair kiosk or the waiter's catalogue. Each data row names
// one.
enum class Side { kiosk, waiter };

// The notice the import shows while it works. awaitOutcome never takes it for the import's end.
const QString processing = QStringLiteral("Procesando comanda...");

// "ok: …", "warn: …", "fail: …" or "info: …" for each notice shown or waiting; they are taken
// off the screen.
QStringList takeNoticesWithKind(NoticeCenter &notices) {
    QStringList taken;
    // Each pass reads the current notice and then hides it. The loop ends only when hideCurrent
    // leaves nothing showing, so the texts come in the order they were queued.
    while (notices.showing()) {
        const QColor color = notices.color();
        // The kind comes from the notice's colour alone: success, warning and failure give ok,
        // warn and fail, and any other colour gives info.
        const QString kind = color == palette::success   ? QStringLiteral("ok")
                             : color == palette::warning ? QStringLiteral("warn")
                             : color == palette::failure ? QStringLiteral("fail")
                                                         : QStringLiteral("info");
        taken << kind + QStringLiteral(": ") + notices.text();
        notices.hideCurrent();
    }
    return taken;
}

QString lineText(const QString &codart, int quantity, const QString &notes) {
    // For example, ("B01", 1, "sin hielo") gives "B01 x1 'sin hielo'", and an empty note gives
    // "B01 x1 ''".
    return QStringLiteral("%1 x%2 '%3'").arg(codart).arg(quantity).arg(notes);
}

// Short items, so that the token stays within the size any token may have.
QJsonArray manyItems(int count) {
    QJsonArray items;
    // Every item is code "A", quantity 1 and an undefined note. 201 of them make the "201 items"
    // row, whose refusal must come from the item count.
    for (int i = 0; i < count; ++i)
        items.append(item(QStringLiteral("A"), 1, QJsonValue::Undefined));
    return items;
}
} // namespace

// Registers Side as a metatype so that QTest::addColumn<Side> and QFETCH can carry it through the
// data table.
Q_DECLARE_METATYPE(Side)

class TestComandaImportFlows : public QObject {
    Q_OBJECT

    QTemporaryDir installation;
    // A test sets only one of the two fixtures, the kiosk's or the catalogue's. cleanup resets
    // both.
    std::optional<FeriaFixture> feria;
    std::optional<ProductsFixture> products;

    // The shell of whichever fixture is set, trying feria first. It may only be called once one of
    // them has been emplaced.
    AppShell &shell() { return feria ? feria->shell : products->shell; }

    // Opens the scanner from `screen` and answers it with `code` (going back when empty).
    template<typename ImportingScreen>
    void scan(ImportingScreen &screen, const QString &code) {
        screen.scanAndLoadOrder();
        ScannerScreen *scanner = nullptr;
        // Starting the scan pushes the scanner screen. The retry waits until it reaches the top of
        // the navigator.
        QTRY_VERIFY((scanner = qobject_cast<ScannerScreen *>(shell().navigator()->top())));
        QCOMPARE(scanner->title(), QStringLiteral("Apuntar al QR del Cliente"));
        // An empty code stands for leaving the scanner without a reading. Otherwise the text is
        // given to the scanner as the code it read.
        if (code.isEmpty())
            scanner->back();
        else
            scanner->takeCode(code);
        // Either way the scanner must pop and leave the importing screen on top before the caller
        // goes on.
        QTRY_COMPARE(shell().navigator()->top(), &screen);
    }

    // Waits until the import has said how it ended: its dialog, or a notice of its own.
    void awaitOutcome(const ScriptedDialogs &dialogs) {
        // The outcome is either a dialog the script saw open or a notice other than the progress
        // one. While the progress text still shows, the import has not ended.
        QTRY_VERIFY(!dialogs.components.isEmpty() ||
                    (shell().notices()->showing() && shell().notices()->text() != processing));
    }

private slots:
    void initTestCase() {
        // The temporary directory serves as the installation whose key the tokens are checked
        // against. It is set once, before any test builds a fixture.
        QVERIFY(installation.isValid());
        useInstallationKey(installation);
    }

    // Resetting both optionals tears down whichever fixture the row used, so the next row builds
    // its own.
    void cleanup() {
        feria.reset();
        products.reset();
    }

    void imports_data() {
        // Each row is one scan sequence on one side. An empty dialogTitle means no dialog may
        // open, and notices and cart are written in the forms takeNoticesWithKind and lineText
        // give.
        QTest::addColumn<Side>("side");
        QTest::addColumn<QStringList>("codes"); // scanned one after the other; empty: back
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("dialogMessage");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<QStringList>("cart");

        // Adds a kiosk row and a waiter row with the same codes, because the two screens word the
        // same failure differently. Both rows expect no notice and an empty cart.
        const auto bothSides = [](const char *name, const QStringList &codes,
                                  const QString &kioskTitle, const QString &kioskMessage,
                                  const QString &waiterTitle, const QString &waiterMessage) {
            QTest::addRow("%s, kiosk", name) << Side::kiosk << codes << kioskTitle << kioskMessage
                                             << QStringList() << QStringList();
            QTest::addRow("%s, waiter", name) << Side::waiter << codes << waiterTitle
                                              << waiterMessage << QStringList() << QStringList();
        };
        // A code the check refuses, on both sides, and nothing added.
        const auto refusedCode = [&](const char *name, const QJsonArray &items,
                                     const QString &problem) {
            // The kiosk titles a refused order "Error" and the waiter "Error Inesperado". Both
            // messages end with the same problem text from the check.
            bothSides(name, {token(order(items))}, QStringLiteral("Error"),
                      QStringLiteral("Error al procesar la comanda: ") + problem,
                      QStringLiteral("Error Inesperado"),
                      QStringLiteral("Ocurrió un error al procesar la comanda: ") + problem);
        };

        // Times follow the real clock: now - 3600 places the expired row one hour before the test
        // runs.
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // B01 and B02 are articles both fixtures list, so the refusals below cannot come from an
        // unknown code.
        const QJsonArray known = {item("B01", 1), item("B02", 2)};
        bothSides("expired", {token(order(known, now - 3600))}, QStringLiteral("QR Expirado"),
                  QStringLiteral("Este código QR ya no es válido."), QStringLiteral("QR Expirado"),
                  QStringLiteral("Este código QR ya no es válido."));
        // A token signed with another key is refused. The kiosk gives the reader's reason after a
        // colon, the waiter in brackets.
        bothSides("wrong key", {token(order(known), "otra-clave-de-otro-servicio")},
                  QStringLiteral("QR Inválido"),
                  QStringLiteral("Error al leer el código: invalid signature"),
                  QStringLiteral("QR Inválido"),
                  QStringLiteral(
                      "Este código QR no es válido o no puede ser leído. (invalid signature)"));
        // A token claiming the "none" algorithm is refused as an unknown algorithm, not read
        // unsigned.
        bothSides("alg none", {token(order(known), key, QStringLiteral("none"))},
                  QStringLiteral("QR Inválido"),
                  QStringLiteral("Error al leer el código: unknown algorithm"),
                  QStringLiteral("QR Inválido"),
                  QStringLiteral(
                      "Este código QR no es válido o no puede ser leído. (unknown algorithm)"));
        // A token whose claims carry no "data" gets past reading and fails at the order, so the
        // dialog is the processing one and not "QR Inválido".
        bothSides(
            "no order in the code", {token(QJsonObject{{"exp", now + 3600}, {"sub", "cliente"}})},
            QStringLiteral("Error"),
            QStringLiteral(
                "Error al procesar la comanda: el código no trae ninguna comanda (\"data\")."),
            QStringLiteral("Error Inesperado"),
            QStringLiteral("Ocurrió un error al procesar la comanda: el código no trae "
                           "ninguna comanda (\"data\")."));
        // No codes: the scanner is left unread, and no dialog, no notice and an empty cart follow.
        bothSides("scanner left", {}, {}, {}, {}, {});

        // Every item is checked before any is added: the good first item stays out too.
        for (const auto &[name, cantidad] : std::initializer_list<std::pair<const char *, int>>{
                 {"quantity 0", 0}, {"quantity -3", -3}, {"quantity 100000", 100000}})
            refusedCode(name, {item("B01", 1), item("B02", cantidad)},
                        QStringLiteral("el producto 2 del QR (B02) tiene la cantidad %1; debe "
                                       "estar entre 1 y 999.")
                            .arg(cantidad));
        // One more than the 200 items a code admits.
        refusedCode("201 items", manyItems(201),
                    QStringLiteral("la comanda trae 201 productos; un código admite 200 como "
                                   "máximo."));
        // An empty article code in the second item refuses the whole order, the known B01
        // included.
        refusedCode("no code", {item("B01", 1), item("", 1)},
                    QStringLiteral("el producto 2 del QR no tiene código de artículo."));
        // 201 characters, one past the 200 a note may have.
        refusedCode("note too long", {item("B01", 1, QString(201, u'x'))},
                    QStringLiteral("el producto 1 del QR (B01) tiene una nota de más de 200 "
                                   "caracteres."));

        // X99 is unknown, so only B01 and B02 land in the cart, in the order of the code, and the
        // summary names X99 as left out.
        QTest::newRow("two known and one unknown, kiosk")
            << Side::kiosk
            << QStringList{token(
                   order({item("B01", 1, "sin hielo"), item("X99", 1), item("B02", 2)}))}
            << QString() << QString()
            << QStringList{"ok: Se añadieron 2 productos del QR. No se añadieron: X99."}
            << QStringList{lineText("B01", 1, "sin hielo"), lineText("B02", 2, "")};
        QTest::newRow("two known and one unknown, waiter")
            << Side::waiter
            << QStringList{token(
                   order({item("B01", 1, "sin hielo"), item("X99", 1), item("B02", 2)}))}
            << QString() << QString()
            << QStringList{"ok: Comanda cargada: 2 productos añadidos. No están en el catálogo: "
                           "X99."}
            << QStringList{lineText("B01", 1, "sin hielo"), lineText("B02", 2, "")};
        // With nothing known, the kiosk reports a failure while the waiter only warns.
        QTest::newRow("none known, kiosk")
            << Side::kiosk << QStringList{token(order({item("X98", 1), item("X99", 1)}))}
            << QString() << QString()
            << QStringList{"fail: Los productos del QR no se encontraron en el menú actual."}
            << QStringList();
        QTest::newRow("none known, waiter")
            << Side::waiter << QStringList{token(order({item("X98", 1), item("X99", 1)}))}
            << QString() << QString()
            << QStringList{"warn: La comanda no añadió ningún producto. No están en el "
                           "catálogo: X98, X99."}
            << QStringList();

        // A fractional quantity: the kiosk drops the fraction, so 2.7 becomes 2, while the waiter
        // refuses the order as not a whole number.
        QTest::newRow("cantidad 2.7, kiosk")
            << Side::kiosk << QStringList{token(order({item("B01", 2.7)}))} << QString()
            << QString() << QStringList{"ok: Se añadieron 1 productos del QR."}
            << QStringList{lineText("B01", 2, "")};
        QTest::newRow("cantidad 2.7, waiter")
            << Side::waiter << QStringList{token(order({item("B01", 2.7)}))}
            << QStringLiteral("Error Inesperado")
            << QStringLiteral("Ocurrió un error al procesar la comanda: el producto 1 del QR "
                              "(B01) tiene la cantidad 2.7, que no es un número entero.")
            << QStringList() << QStringList();
        // On the kiosk a null note and an absent one both become an empty note. The waiter refuses
        // a null note.
        QTest::newRow("null nota, kiosk")
            << Side::kiosk
            << QStringList{token(
                   order({item("B01", 1, QJsonValue()), item("B02", 1, QJsonValue::Undefined)}))}
            << QString() << QString() << QStringList{"ok: Se añadieron 2 productos del QR."}
            << QStringList{lineText("B01", 1, ""), lineText("B02", 1, "")};
        QTest::newRow("null nota, waiter")
            << Side::waiter << QStringList{token(order({item("B01", 1, QJsonValue())}))}
            << QStringLiteral("Error Inesperado")
            << QStringLiteral("Ocurrió un error al procesar la comanda: el producto 1 del QR "
                              "(B01) no tiene una nota de texto.")
            << QStringList() << QStringList();

        // The same token scanned twice on the kiosk adds to the existing lines: the quantities
        // become 2 and 4 and the note stays.
        const QString twice = token(order({item("B01", 1), item("B02", 2, "caliente")}));
        QTest::newRow("the same code twice, kiosk")
            << Side::kiosk << QStringList{twice, twice} << QString() << QString()
            << QStringList{"ok: Se añadieron 2 productos del QR.",
                           "ok: Se añadieron 2 productos del QR."}
            << QStringList{lineText("B01", 2, ""), lineText("B02", 4, "caliente")};
        // B03 is sold out. The kiosk shows a failure notice for it first, then the import's
        // summary lists B03 as not added.
        QTest::newRow("sold out, kiosk")
            << Side::kiosk << QStringList{token(order({item("B03", 1), item("B01", 1)}))}
            << QString() << QString()
            << QStringList{"fail: El artículo Jugo no está disponible.",
                           "ok: Se añadieron 1 productos del QR. No se añadieron: B03."}
            << QStringList{lineText("B01", 1, "")};
    }

    void imports() {
        QFETCH(Side, side);
        QFETCH(QStringList, codes);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, dialogMessage);
        QFETCH(QStringList, notices);
        QFETCH(QStringList, cart);

        QStringList shown;
        QStringList lines;
        // Set once the side's fixture exists. importAll reads it only after that.
        ScriptedDialogs *dialogs = nullptr;
        const auto importAll = [&](auto &screen) {
            // A generic lambda, so it takes either screen. An empty codes list still makes one
            // pass with an empty code, which leaves the scanner and waits for no outcome.
            for (const QString &code : codes.isEmpty() ? QStringList{QString()} : codes) {
                scan(screen, code);
                if (code.isEmpty())
                    continue;
                // Notices are taken only after the outcome, or the progress notice could be taken
                // as what the import said.
                awaitOutcome(*dialogs);
                // A notice still waiting behind the import's own is part of what it said.
                shown << takeNoticesWithKind(*shell().notices());
            }
        };
        if (side == Side::kiosk) {
            feria.emplace();
            dialogs = &feria->dialogs;
            KioskoFeriaScreen &kiosk = feria->openKiosk();
            importAll(kiosk);
            // Kiosk lines must carry the "Bs" price type and the article's final Bs price.
            for (const FeriaCartLine &line : kiosk.cart()) {
                lines << lineText(line.item.articulo.codart, line.item.quantity, line.item.notes);
                QCOMPARE(line.item.priceType, QStringLiteral("Bs"));
                QCOMPARE(line.item.price, line.item.articulo.precioFinalBs);
            }
            // What went in is kept as the kiosk's draft.
            QTRY_COMPARE(FeriaFixture::storedDraft(FeriaFixture::kioskDraft()).cart.size(),
                         cart.size());
            // Only the partial-import row also checks that the console logged the warning about
            // X99.
            if (QByteArray(QTest::currentDataTag()).startsWith("two known"))
                QVERIFY(!feria->base.console
                             .linesContaining(QStringLiteral("Advertencia: Artículo X99 del QR "
                                                             "no está en el menú del Kiosko."))
                             .isEmpty());
        } else {
            products.emplace();
            dialogs = &products->dialogs;
            ProductsScreen &catalogue = products->open();
            importAll(catalogue);
            for (const CartLine &line : catalogue.cart()) {
                lines << lineText(line.item.articulo.codart, line.item.quantity, line.item.notes);
                QCOMPARE(line.item.personId, ProductsFixture::mesa); // the table's first diner
            }
        }

        // When no dialog is expected, none may have opened at all. Otherwise the first one opened
        // must be a message dialog.
        QCOMPARE(dialogs->components.isEmpty() ? QString() : dialogs->components.first(),
                 dialogTitle.isEmpty() ? QString() : QStringLiteral("MessageDialog"));
        if (!dialogTitle.isEmpty()) {
            // shown<MessageRequest>() reads the first dialog opened, the same one checked above.
            QCOMPARE(dialogs->shown<MessageRequest>().title, dialogTitle);
            QCOMPARE(dialogs->shown<MessageRequest>().message, dialogMessage);
        }
        // The notices of every scan in order, then the cart lines as the screen lists them.
        QCOMPARE(shown, notices);
        QCOMPARE(lines, cart);
    }

    // What the import adds goes after the lines already in the cart, for the diner the table
    // starts with, even when several diners share the table.
    void waiterAddsForTheFirstDiner() {
        products.emplace();
        ProductsScreen &catalogue =
            products->open({.newOrder = true, .people = {{"M1", "General"}, {"M1-1", "Ana"}}});
        scan(catalogue, token(order({item("P02", 3, "para compartir")})));
        awaitOutcome(products->dialogs);
        QCOMPARE(takeNoticesWithKind(*shell().notices()),
                 QStringList{"ok: Comanda cargada: 1 productos añadidos."});
        QCOMPARE(products->dialogs.components, QStringList()); // nobody was asked
        QCOMPARE(catalogue.cart().size(), 1);
        QCOMPARE(products->line(0).personId, QStringLiteral("M1"));
        QCOMPARE(products->line(0).notes, QStringLiteral("para compartir"));
        // The cart is also kept as the table's draft. Saving it may lag behind, hence the retry.
        QTRY_COMPARE(products->storedDraft().cart.size(), 1);
    }

    // A camera frame and a chosen picture are read by the same function: the code's text, which
    // imports its order into the kiosk's cart.
    void readsAQrPicture() {
        const QString code = token(order({item("B02", 2, "sin azúcar")}));
        const QImage picture = qrImage(code);

        // As the camera delivers it: a frame of its own pixel format, turned into an image.
        QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
        // Mapped for writing so the pixels can be copied in row by row.
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        const QImage bgra = picture.convertToFormat(QImage::Format_ARGB32);
        // Copied row by row because bytesPerLine may be wider than width × 4. ARGB32 is stored as
        // native 32-bit words, which little-endian machines lay out as B, G, R, A, matching
        // BGRA8888.
        for (int y = 0; y < bgra.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), bgra.constScanLine(y),
                   size_t(bgra.width()) * 4);
        frame.unmap();
        QCOMPARE(readCode(frame.toImage()), std::optional(code));
        // A plain white picture carries no code, so readCode gives nullopt rather than an empty
        // text.
        QImage blank(picture.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        QCOMPARE(readCode(blank), std::nullopt);

        // As a file chosen on a desktop.
        QTemporaryDir pictures;
        const QString path = pictures.filePath(QStringLiteral("comanda.png"));
        QVERIFY(picture.save(path));
        feria.emplace();
        KioskoFeriaScreen &kiosk = feria->openKiosk();
        kiosk.scanAndLoadOrder();
        ScannerScreen *scanner = nullptr;
        QTRY_VERIFY((scanner = qobject_cast<ScannerScreen *>(shell().navigator()->top())));
        // The saved file's URL is given to the scanner as a chosen file, and the import then runs
        // as it does for a scan.
        scanner->readImageFile(QUrl::fromLocalFile(path));
        QTRY_COMPARE(shell().navigator()->top(), &kiosk);
        awaitOutcome(feria->dialogs);
        QCOMPARE(takeNoticesWithKind(*shell().notices()),
                 QStringList{"ok: Se añadieron 1 productos del QR."});
        // The quantity 2 and the accented note come through the picture unchanged.
        QCOMPARE(kiosk.cart().size(), 1);
        QCOMPARE(kiosk.cart().first().item.quantity, 2);
        QCOMPARE(kiosk.cart().first().item.notes, QStringLiteral("sin azúcar"));
    }
};

// Builds the application object and runs each private slot, once per data row where a _data slot
// exists.
QTEST_MAIN(TestComandaImportFlows)
#include "tst_comanda_import_flows.moc"

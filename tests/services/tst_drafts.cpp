/*
 * Tests how DraftService and DraftServiceFeria store cart drafts as JSON text in a PreferenceStore
 * rooted in a temporary directory, and how they read them back. Waiter drafts live under
 * "draft_<code>" and fair drafts under "draft_feria_<id>". Each test gets a new directory, store
 * and console capture from init, and cleanup destroys them. The tests check the exact stored JSON,
 * the Draft returned by loadDraft, which malformed content is tolerated and which is treated as
 * corrupt, removed and logged, that saves started in a row complete in order before a later load,
 * and that write failures reach the caller.
 */
#include "core/preference_store.h"
#include "services/draft_service.h"
#include "services/draft_service_feria.h"
#include "support/diagnostics_capture.h"
#include "support/test_database.h"

#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// Sets codmar and mesgtia alongside the prices, so the round trip can show those two fields are
// not restored.
Articulo article(const QString &codart, const QString &desart) {
    Articulo a;
    a.codart = codart;
    a.desart = desart;
    a.preciop = 11.6;
    a.preart1 = 10.0;
    a.iva = 2;
    a.proad = 1;
    a.codmar = QStringLiteral("SAB");
    a.mesgtia = 2;
    return a;
}

// A cart line carrying notes, a person id (M1 by default) and one selected flavour S1.
CartItem line(const QString &codart, int quantity, const QString &personId = QStringLiteral("M1")) {
    CartItem item;
    item.articulo = article(codart, QStringLiteral("Artículo ") + codart);
    item.quantity = quantity;
    item.notes = QStringLiteral("Fresa. Sin hielo");
    item.personId = personId;
    item.selectedFlavors = {article(QStringLiteral("S1"), QStringLiteral("Fresa"))};
    return item;
}

// A fair line priced at 1.74 USD for person kiosko_draft_07.
CartItemFeria feriaLine(int quantity) {
    CartItemFeria item;
    item.articulo.codart = QStringLiteral("F1");
    item.articulo.desart = QStringLiteral("Tequeños");
    item.articulo.precioFinalUsd = 1.74;
    item.quantity = quantity;
    item.personId = QStringLiteral("kiosko_draft_07");
    item.priceType = QStringLiteral("USD");
    item.price = 1.74;
    return item;
}

// Holds newlines and an accented letter: the stored JSON must escape the newlines as \n while
// keeping é as it is.
const QString delivery = QStringLiteral("Nombre: Ana\nDireccion: Calle 1\nTeléfono: 0414");

} // namespace

class TestDrafts : public QObject {
    Q_OBJECT

    std::optional<QTemporaryDir> dir;
    // Constructed on dir's path in init, so it must be destroyed before dir removes that path.
    std::optional<PreferenceStore> store;
    std::optional<DiagnosticsCapture> console;

    // Returns an empty string when getString yields nothing for the key.
    QString stored(const QString &key) { return store->getString(key).value_or(QString()); }
    // True when any captured console line contains the text.
    bool printed(const QString &text) { return !console->linesContaining(text).isEmpty(); }

private slots:
    void init() {
        dir.emplace();
        store.emplace(dir->path());
        console.emplace();
    }

    // The console capture goes first, then the store, and the directory last, so the store never
    // outlives the folder it writes to.
    void cleanup() {
        console.reset();
        store.reset();
        dir.reset();
    }

    // A round trip of two lines for two people with delivery text, checking both the stored JSON
    // and the loaded values.
    void savedDraftComesBack() {
        const DraftService drafts(*store);
        const QList<Person> people{{QStringLiteral("M1"), QStringLiteral("General")},
                                   {QStringLiteral("M1-1"), QStringLiteral("Ana")}};
        await(drafts.saveDraft(
            QStringLiteral("M1"),
            {line(QStringLiteral("A1"), 2), line(QStringLiteral("A2"), 1, QStringLiteral("M1-1"))},
            delivery, people));
        QVERIFY(printed(QStringLiteral("DEBUG: Guardando borrador para M1")));

        // The stored object starts with cart_items, whose first line starts with articulo and
        // codart, and ends with delivery_info and then people.
        const QString text = stored(QStringLiteral("draft_M1"));
        QVERIFY2(
            text.startsWith(QStringLiteral("{\"cart_items\":[{\"articulo\":{\"codart\":\"A1\"")),
            qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral(
                     "],\"delivery_info\":\"Nombre: Ana\\nDireccion: Calle 1\\nTeléfono: 0414\","
                     "\"people\":[{\"id\":\"M1\",\"name\":\"General\"},{\"id\":\"M1-1\","
                     "\"name\":\"Ana\"}]}")),
                 qPrintable(text));

        const Draft<CartItem> draft = await(drafts.loadDraft(QStringLiteral("M1")));
        QCOMPARE(draft.cart.size(), 2);
        QCOMPARE(draft.cart[0].quantity, 2);
        QCOMPARE(draft.cart[0].notes, QStringLiteral("Fresa. Sin hielo"));
        QCOMPARE(draft.cart[1].personId, QStringLiteral("M1-1"));
        // The price survives the JSON round trip as exactly 11.6.
        QCOMPARE(draft.cart[0].articulo.preciop, 11.6);
        QCOMPARE(draft.cart[0].selectedFlavors.size(), 1);
        // Restored articles have no flavour family and no flavour limit.
        QCOMPARE(draft.cart[0].articulo.codmar, QString());
        QCOMPARE(draft.cart[0].articulo.mesgtia, 0);
        QCOMPARE(draft.deliveryInfo, delivery);
        QCOMPARE(draft.people, people);
        QVERIFY(
            printed(QStringLiteral("DEBUG: Borrador cargado para M1 con 2 items y 2 personas.")));
    }

    // A draft with no cart lines is still stored when it has delivery text; people default to an
    // empty list and are written as [].
    void deliveryDataAloneIsADraft() {
        const DraftService drafts(*store);
        await(drafts.saveDraft(QStringLiteral("D1"), {}, delivery));
        QVERIFY(await(drafts.hasDraft(QStringLiteral("D1"))));
        const Draft<CartItem> draft = await(drafts.loadDraft(QStringLiteral("D1")));
        QVERIFY(draft.cart.isEmpty());
        QCOMPARE(draft.deliveryInfo, delivery);
        QVERIFY(draft.people.isEmpty());
        QCOMPARE(stored(QStringLiteral("draft_D1")),
                 QStringLiteral("{\"cart_items\":[],\"delivery_info\":\"Nombre: Ana\\nDireccion: "
                                "Calle 1\\nTeléfono: 0414\",\"people\":[]}"));
    }

    // Two ways to give no delivery data: absent (nullopt) and present but empty.
    void aDraftOfOnlyDinersIsNotKept_data() {
        QTest::addColumn<std::optional<QString>>("deliveryInfo");
        QTest::newRow("no delivery data") << std::optional<QString>();
        QTest::newRow("empty delivery data") << std::optional<QString>(QString());
    }

    // The first save stores a line. The second, with no lines and no usable delivery text, removes
    // the key even though it lists two diners, and logs the clearing.
    void aDraftOfOnlyDinersIsNotKept() {
        QFETCH(std::optional<QString>, deliveryInfo);
        const DraftService drafts(*store);
        await(drafts.saveDraft(QStringLiteral("M1"), {line(QStringLiteral("A1"), 1)}, {}));
        await(drafts.saveDraft(QStringLiteral("M1"), {}, deliveryInfo,
                               {{QStringLiteral("M1"), QStringLiteral("General")},
                                {QStringLiteral("M1-1"), QStringLiteral("Ana")}}));
        QVERIFY(!store->contains(QStringLiteral("draft_M1")));
        QVERIFY(!await(drafts.hasDraft(QStringLiteral("M1"))));
        QVERIFY(printed(QStringLiteral("DEBUG: Limpiando borrador para M1")));
    }

    // Neither a missing key (M1) nor an empty string (M2) is an error: both load as an empty draft
    // and print nothing.
    void missingOrEmptyEntriesLoadEmpty() {
        const DraftService drafts(*store);
        store->setString(QStringLiteral("draft_M2"), QString());
        for (const QString &code : {QStringLiteral("M1"), QStringLiteral("M2")}) {
            const Draft<CartItem> draft = await(drafts.loadDraft(code));
            QVERIFY(draft.cart.isEmpty() && !draft.deliveryInfo && draft.people.isEmpty());
        }
        QVERIFY(console->lines().isEmpty());
        // hasDraft checks only that the key exists, so M2 counts even though it loads empty.
        QVERIFY(await(drafts.hasDraft(QStringLiteral("M2")))); // present, whatever it holds
    }

    // Some loose content is accepted: null people, a string instead of a flavour list and null
    // notes. A missing quantity becomes 1, and the entry stays in the store.
    void lenientDraftContent() {
        const DraftService drafts(*store);
        store->setString(
            QStringLiteral("draft_M1"),
            QStringLiteral("{\"people\":null,\"cart_items\":[{\"articulo\":{\"codart\":\"A1\"},"
                           "\"selectedFlavors\":\"Fresa\",\"notes\":null}]}"));
        const Draft<CartItem> draft = await(drafts.loadDraft(QStringLiteral("M1")));
        QCOMPARE(draft.cart.size(), 1);
        QCOMPARE(draft.cart[0].quantity, 1);
        QCOMPARE(draft.cart[0].notes, QString());
        QVERIFY(draft.cart[0].selectedFlavors.isEmpty());
        QCOMPARE(draft.deliveryInfo, std::nullopt);
        QVERIFY(store->contains(QStringLiteral("draft_M1")));
    }

    // Each row must make loading fail: broken JSON, wrong types, a line with no articulo, a price
    // in quotes, and numbers outside the int range such as 1e300 and -1e19.
    void corruptDraftsAreRemoved_data() {
        QTest::addColumn<QString>("content");
        QTest::newRow("not JSON") << QStringLiteral("{\"cart_items\": [");
        QTest::newRow("not an object") << QStringLiteral("[1, 2]");
        QTest::newRow("lines not a list") << QStringLiteral("{\"cart_items\": {}}");
        QTest::newRow("note is a number")
            << QStringLiteral("{\"cart_items\":[{\"articulo\":{},\"notes\":5}]}");
        QTest::newRow("line without article")
            << QStringLiteral("{\"cart_items\":[{\"quantity\":1}]}");
        QTest::newRow("line not an object") << QStringLiteral("{\"cart_items\":[3]}");
        QTest::newRow("price in quotes")
            << QStringLiteral("{\"cart_items\":[{\"articulo\":{\"preciop\":\"5\"}}]}");
        QTest::newRow("delivery data a number") << QStringLiteral("{\"delivery_info\":3}");
        QTest::newRow("diner without name") << QStringLiteral("{\"people\":[{\"id\":\"M1\"}]}");
        QTest::newRow("diner id a number")
            << QStringLiteral("{\"people\":[{\"id\":1,\"name\":\"General\"}]}");
        QTest::newRow("quantity beyond the integers")
            << QStringLiteral("{\"cart_items\":[{\"articulo\":{},\"quantity\":1e300}]}");
        QTest::newRow("article limit beyond the integers")
            << QStringLiteral("{\"cart_items\":[{\"articulo\":{\"mesgtia\":-1e19}}]}");
    }

    // A failed load returns an empty draft, removes the key, and logs exactly one error line with
    // the fixed prefix and the clearing suffix.
    void corruptDraftsAreRemoved() {
        QFETCH(QString, content);
        const DraftService drafts(*store);
        store->setString(QStringLiteral("draft_M1"), content);
        const Draft<CartItem> draft = await(drafts.loadDraft(QStringLiteral("M1")));
        QVERIFY(draft.cart.isEmpty() && !draft.deliveryInfo && draft.people.isEmpty());
        QVERIFY(!store->contains(QStringLiteral("draft_M1")));
        const QStringList lines =
            console->linesContaining(QStringLiteral("Error al cargar el borrador: "));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("Error al cargar el borrador: Exception: ")) &&
                     lines[0].endsWith(QStringLiteral(". Limpiando borrador corrupto.")),
                 qPrintable(lines[0]));
    }

    // An int stored under a draft key is not a JSON string, so it is treated as corrupt and
    // removed like bad JSON.
    void aDraftKeyHoldingAnIntegerIsCorrupt() {
        store->setInt(QStringLiteral("draft_M1"), 5);
        QVERIFY(await(DraftService(*store).loadDraft(QStringLiteral("M1"))).cart.isEmpty());
        QVERIFY(!store->contains(QStringLiteral("draft_M1")));
        QVERIFY(printed(QStringLiteral("Limpiando borrador corrupto.")));
    }

    // Starts 60 saves, a clear of another key and a final save without waiting on any of them,
    // then drops the service. A load through a new DraftService over the same store still sees
    // quantity 61, so ordering does not depend on the instance that started the saves.
    void savesStartedInARowLeaveTheLastOne() {
        QList<QFuture<void>> saves;
        {
            const DraftService drafts(*store);
            for (int quantity = 1; quantity <= 60; ++quantity)
                saves << drafts.saveDraft(QStringLiteral("M1"),
                                          {line(QStringLiteral("A1"), quantity)}, std::nullopt);
            saves << drafts.clearDraft(QStringLiteral("M2"));
            saves << drafts.saveDraft(QStringLiteral("M1"), {line(QStringLiteral("A1"), 61)},
                                      std::nullopt);
        } // the screen is gone before its saves ran
        const Draft<CartItem> draft = await(DraftService(*store).loadDraft(QStringLiteral("M1")));
        QCOMPARE(draft.cart.size(), 1);
        QCOMPARE(draft.cart[0].quantity, 61);
        for (QFuture<void> &save : saves)
            QVERIFY(save.isFinished()); // a load waits for the saves started before it
        // And on disk.
        QCOMPARE(PreferenceStore(dir->path()).getString(QStringLiteral("draft_M1")),
                 store->getString(QStringLiteral("draft_M1")));
    }

    // hasDraft turns true after a save and false after clearDraft, which logs the clearing.
    void clearingADraft() {
        const DraftService drafts(*store);
        await(
            drafts.saveDraft(QStringLiteral("M1"), {line(QStringLiteral("A1"), 1)}, std::nullopt));
        QVERIFY(await(drafts.hasDraft(QStringLiteral("M1"))));
        await(drafts.clearDraft(QStringLiteral("M1")));
        QVERIFY(!await(drafts.hasDraft(QStringLiteral("M1"))));
        QVERIFY(printed(QStringLiteral("DEBUG: Limpiando borrador para M1")));
    }

    // The store's root is an ordinary file rather than a folder, so writing under it fails and
    // both services must report the failure through the returned future.
    void saveFailuresReachTheCaller() {
        QTemporaryDir blocked;
        QFile file(blocked.filePath(QStringLiteral("no-es-carpeta")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        PreferenceStore unwritable(file.fileName());
        QVERIFY(failureOf(DraftService(unwritable)
                              .saveDraft(QStringLiteral("M1"), {line(QStringLiteral("A1"), 1)},
                                         std::nullopt))
                    .startsWith(QStringLiteral("No se pudo")));
        QVERIFY(
            !failureOf(DraftServiceFeria(unwritable).saveDraft(QStringLiteral("k"), {feriaLine(1)}))
                 .isEmpty());
    }

    // Fair drafts are keyed draft_feria_<id> and write priceType, price, an empty selectedFlavors
    // list, a null delivery_info and empty people.
    void fairDrafts() {
        const DraftServiceFeria drafts(*store);
        const QString id = QStringLiteral("kiosko_draft_07");
        await(drafts.saveDraft(id, {feriaLine(3)}));
        QVERIFY(printed(QStringLiteral("DEBUG: Guardando borrador feria para kiosko_draft_07")));
        const QString text = stored(QStringLiteral("draft_feria_kiosko_draft_07"));
        QVERIFY2(
            text.startsWith(QStringLiteral("{\"cart_items\":[{\"articulo\":{\"codart\":\"F1\"")),
            qPrintable(text));
        QVERIFY2(text.endsWith(
                     QStringLiteral("\"priceType\":\"USD\",\"price\":1.74,\"selectedFlavors\":[]}],"
                                    "\"delivery_info\":null,\"people\":[]}")),
                 qPrintable(text));

        const Draft<CartItemFeria> draft = await(drafts.loadDraft(id));
        QCOMPARE(draft.cart.size(), 1);
        QCOMPARE(draft.cart[0].quantity, 3);
        QCOMPARE(draft.cart[0].articulo.precioFinalUsd, 1.74);
        QCOMPARE(draft.deliveryInfo, std::nullopt);
        QVERIFY(printed(QStringLiteral(
            "DEBUG: Borrador feria cargado para kiosko_draft_07 con 1 items y 0 personas.")));

        // Saving an empty cart removes the fair draft, since fair saves carry no delivery text to
        // keep.
        await(drafts.saveDraft(id, {}));
        QVERIFY(!store->contains(QStringLiteral("draft_feria_kiosko_draft_07")));
        QVERIFY(printed(QStringLiteral("DEBUG: Limpiando borrador feria para kiosko_draft_07")));

        // The waiter's drafts live under other keys.
        await(drafts.saveDraft(QStringLiteral("M1"), {feriaLine(1)}));
        // A fair draft for M1 sits under draft_feria_M1, so the waiter service, which reads
        // draft_M1, finds nothing.
        QVERIFY(!await(DraftService(*store).hasDraft(QStringLiteral("M1"))));
        await(drafts.clearDraft(QStringLiteral("M1")));
        QVERIFY(!store->contains(QStringLiteral("draft_feria_M1")));
    }

    // The fair reader is lenient in other ways: a missing quantity gives 0 rather than 1, and
    // numeric notes 7 become "7". An articulo given as a string is still corrupt, so the key is
    // removed and the error logged.
    void fairDraftReading() {
        const DraftServiceFeria drafts(*store);
        store->setString(QStringLiteral("draft_feria_T1"),
                         QStringLiteral("{\"cart_items\":[{\"articulo\":{},\"notes\":7}]}"));
        const Draft<CartItemFeria> draft = await(drafts.loadDraft(QStringLiteral("T1")));
        QCOMPARE(draft.cart[0].quantity, 0);
        QCOMPARE(draft.cart[0].notes, QStringLiteral("7"));

        store->setString(QStringLiteral("draft_feria_T1"),
                         QStringLiteral("{\"cart_items\":[{\"articulo\":\"F1\"}]}"));
        QVERIFY(await(drafts.loadDraft(QStringLiteral("T1"))).cart.isEmpty());
        QVERIFY(!store->contains(QStringLiteral("draft_feria_T1")));
        QVERIFY(printed(QStringLiteral("Error al cargar el borrador feria: Exception: ")));
    }
};

// QTEST_GUILESS_MAIN runs these slots without a GUI, and the moc include registers the class
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestDrafts)
#include "tst_drafts.moc"

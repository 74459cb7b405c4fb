// The customer sheet's logic against the real database: one search once the typing pauses, the
// last text always searched, a customer picked, the phone field read into the stored form, and
// the sheet opened and closed for its opener.

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "screens/client_editor_probe.h"
#include "screens/scripted_dialogs.h"
#include "support/admin_connection.h"
#include "support/service_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {
QStringList namesOf(const QList<Cliente> &clientes) {
    QStringList names;
    for (const Cliente &cliente : clientes)
        names << cliente.nomcli;
    return names;
}
} // namespace

class TestClientEditor : public QObject {
    Q_OBJECT

    std::optional<ServiceFixture> base;
    std::optional<AppShell> shell;
    std::optional<ClientEditor> editor;

    ClientEditor &make(const ClienteForm &current = {}) {
        editor.emplace(base->service, *shell->notices(), current);
        return *editor;
    }
    // Types `text` into the search field and waits until its search has ended.
    void search(const QString &text) {
        editor->setSearchText(text);
        QTRY_VERIFY(!ClientEditorProbe::searchPending(*editor) && !editor->searching());
    }
    int waitingForTheTable() {
        return base->db.admin()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB "
                                   "= '%1' AND STATE LIKE 'Waiting for table%'")
                        .arg(base->db.name()))
            .toInt();
    }

private slots:
    void init() {
        base.emplace();
        shell.emplace(homeRouting());
        base->db.admin().exec(
            QStringLiteral("INSERT INTO clientes (codcli, rifcli, nomcli, telcli) VALUES "
                           "('V1', 'V1', 'Ana Pérez', '0414-123.45.67'), "
                           "('V2', 'V2', 'Anabel Ruiz', '584241112233'), "
                           "('V3', 'V3', 'Luis Gómez', '+1 202 555 0143'), "
                           "('V4', 'V4', 'Luisa Mar', '58')"));
    }
    void cleanup() {
        editor.reset();
        shell.reset();
        base.reset();
    }

    // Typing quickly runs one search, after the last keystroke; emptying the field leaves the
    // last results listed.
    void oneSearchOnceTheTypingPauses() {
        make();
        QSignalSpy searching(&*editor, &ClientEditor::searchingChanged);
        editor->setSearchText(QStringLiteral("a"));
        editor->setSearchText(QStringLiteral("an"));
        editor->setSearchText(QStringLiteral("ana"));
        QVERIFY(!editor->searching());
        QTRY_COMPARE(searching.count(), 2); // on, then off: one search
        QCOMPARE(namesOf(editor->results()), (QStringList{"Ana Pérez", "Anabel Ruiz"}));
        QCOMPARE(editor->resultsForView().first().value<ClienteOption>().detail,
                 QStringLiteral("C.I.: V1 - Tel: 0414-123.45.67"));

        search(QString());
        QCOMPARE(searching.count(), 2);
        QCOMPARE(editor->results().size(), 2);
    }

    // A search that ends after the text changed: its answer is dropped and the text the field
    // shows is searched.
    void theLastTextIsSearched() {
        make();
        QSignalSpy shown(&*editor, &ClientEditor::resultsChanged);
        AdminConnection other(base->db.name());
        other.exec(QStringLiteral("LOCK TABLES clientes WRITE"));
        editor->setSearchText(QStringLiteral("ana"));
        QTRY_VERIFY(waitingForTheTable() > 0);
        editor->setSearchText(QStringLiteral("luis"));
        QTRY_VERIFY(!ClientEditorProbe::searchPending(*editor)); // its time came while "ana" ran
        QVERIFY(editor->searching());
        other.exec(QStringLiteral("UNLOCK TABLES"));
        QTRY_VERIFY(!editor->searching());
        QCOMPARE(shown.count(), 1);
        QCOMPARE(namesOf(editor->results()), (QStringList{"Luis Gómez", "Luisa Mar"}));
    }

    // A failed search says so and keeps what was listed.
    void failedSearch() {
        make();
        search(QStringLiteral("ana"));
        base->db.admin().exec(QStringLiteral("DROP TABLE clientes"));
        search(QStringLiteral("anab"));
        const QStringList notices = takeNotices(*shell->notices());
        QCOMPARE(notices.size(), 1);
        QVERIFY2(notices.first().startsWith(
                     QStringLiteral("Error al buscar: Exception: Error al buscar clientes: ")),
                 qPrintable(notices.first()));
        QCOMPARE(editor->results().size(), 2);
    }

    // A picked customer fills the form; the phone field shows the national number of the
    // phone's country and the form carries its stored form.
    void pickingACustomer_data() {
        QTest::addColumn<QString>("searched");
        QTest::addColumn<QString>("codcli");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("phoneText");
        QTest::addColumn<QString>("dialCode");
        QTest::addColumn<QString>("stored");
        QTest::newRow("local format") << "ana"
                                      << "V1"
                                      << "Ana Pérez"
                                      << "4141234567"
                                      << "+58"
                                      << "584141234567";
        QTest::newRow("stored format") << "ana"
                                       << "V2"
                                       << "Anabel Ruiz"
                                       << "4241112233"
                                       << "+58"
                                       << "584241112233";
        QTest::newRow("another country") << "luis"
                                         << "V3"
                                         << "Luis Gómez"
                                         << "2025550143"
                                         << "+1"
                                         << "12025550143";
        QTest::newRow("the dialling code alone") << "luis"
                                                 << "V4"
                                                 << "Luisa Mar"
                                                 << ""
                                                 << "+58"
                                                 << "";
    }

    void pickingACustomer() {
        QFETCH(QString, searched);
        QFETCH(QString, codcli);
        QFETCH(QString, nombre);
        QFETCH(QString, phoneText);
        QFETCH(QString, dialCode);
        QFETCH(QString, stored);
        make({QStringLiteral("Otro"), QStringLiteral("584120000000"), QString()});
        search(searched);
        editor->pick(codcli);
        QCOMPARE(editor->form(), (ClienteForm{nombre, stored, codcli}));
        QCOMPARE(editor->phoneText(), phoneText);
        QCOMPARE(editor->country().dialCode, dialCode);
        QVERIFY(!editor->phoneInvalid());
        QVERIFY(editor->results().isEmpty());
        QCOMPARE(editor->searchText(), QString());
        QVERIFY(!ClientEditorProbe::searchPending(*editor));
    }

    // The phone field as it is typed: marked while it is no number of its country, which
    // "Guardar Cliente" refuses; a bare dialling code is no phone at all.
    void typingAPhone() {
        make({QStringLiteral("Ana"), QStringLiteral("58"), QString()});
        QCOMPARE(editor->phoneText(), QString());
        QCOMPARE(editor->storedPhone(), QString());

        editor->setPhoneText(QStringLiteral("0414123"));
        QVERIFY(editor->phoneInvalid());
        QVERIFY(!editor->confirm());
        QVERIFY(editor->phoneRefused());

        editor->setPhoneText(QStringLiteral("0414-123.45.67"));
        QVERIFY(!editor->phoneInvalid());
        QVERIFY(!editor->phoneRefused());
        QCOMPARE(editor->storedPhone(), QStringLiteral("584141234567"));
        QVERIFY(editor->confirm());

        editor->chooseCountry(QStringLiteral("CO"));
        editor->setPhoneText(QStringLiteral("300 123 4567"));
        QCOMPARE(editor->country().dialCode, QStringLiteral("+57"));
        QCOMPARE(editor->form().telefono, QStringLiteral("573001234567"));

        editor->setPhoneText(QStringLiteral("57"));
        QVERIFY(editor->confirm());
        QCOMPARE(editor->form(), (ClienteForm{"Ana", "", ""}));
    }

    // The country search matches names, codes and dialling codes.
    void countrySearch() {
        make();
        editor->setCountrySearch(QStringLiteral("venez"));
        QCOMPARE(editor->countries().size(), 1);
        QCOMPARE(editor->countries().first().value<CountryOption>().dialCode,
                 QStringLiteral("+58"));
        editor->setCountrySearch(QStringLiteral("+58"));
        QCOMPARE(editor->countries().first().value<CountryOption>().region, QStringLiteral("VE"));
        editor->setCountrySearch(QString());
        QCOMPARE(editor->countries().size(), phoneCountries().size());
    }

    // The sheet hands back what was saved, nothing when dismissed, and closes when its opener
    // goes.
    void theSheetForItsOpener() {
        ScriptedDialogs dialogs(*shell->dialogs());
        QObject owner;
        const ClienteForm saved{QStringLiteral("Ana"), QStringLiteral("584141234567"),
                                QStringLiteral("V1")};
        dialogs.answerNext<ClientEditorRequest>(saved);
        const std::optional<ClienteForm> answered =
            QCoro::waitFor(ClientEditor::edit(*shell, base->service, {}, &owner));
        QVERIFY(answered);
        QCOMPARE(*answered, saved);
        dialogs.dismissNext<ClientEditorRequest>();
        QVERIFY(!QCoro::waitFor(ClientEditor::edit(*shell, base->service, saved, &owner)));
        QCOMPARE(dialogs.components,
                 (QStringList{"ClientEditorBottomSheet", "ClientEditorBottomSheet"}));

        auto *going = new QObject;
        auto editing = ClientEditor::edit(*shell, base->service, saved, going);
        QCOMPARE(shell->dialogs()->openDialogs().size(), 1);
        QCOMPARE(shell->dialogs()
                     ->openDialogs()
                     .first()
                     ->contentAs<ClientEditorRequest>()
                     .editor->nombre(),
                 QStringLiteral("Ana"));
        delete going;
        QVERIFY(!QCoro::waitFor(editing));
        QTRY_VERIFY(shell->dialogs()->openDialogs().isEmpty());
    }
};

QTEST_MAIN(TestClientEditor)
#include "tst_client_editor.moc"

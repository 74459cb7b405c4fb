/*
 * Holds the customer sheet's state: a debounced customer search through MySqlService, the name and
 * identity fields, and a phone field parsed with PhoneNumber in a chosen country. edit creates the
 * editor, opens it as a dialog sheet and awaits one answer. Typing restarts a single-shot timer
 * whose timeout runs _search, which repeats until its answer matches the current text. pick copies
 * a found customer into the form, confirm accepts only a plausible phone, and form returns the
 * phone in stored form.
 */
#include "screens/client_editor/client_editor.h"

#include "app/app_shell.h"
#include "app/view_list.h"
#include "core/app_error.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <algorithm>

namespace {
// Builds the selector entry, putting '+' before the dial code.
CountryOption optionOf(const PhoneCountry &country) {
    return {country.region, country.name, QLatin1Char('+') + country.dialCode, country.flag};
}
} // namespace

ClientEditor::ClientEditor(std::shared_ptr<MySqlService> service, NoticeCenter &notices,
                           const ClienteForm &current, QObject *parent)
    : QObject(parent)
    , _service(std::move(service))
    , _notices(notices)
    , _nombre(current.nombre)
    , _cedula(current.cedula) {
    // Single-shot and restarted on each change, so only the pause after the last keystroke fires a
    // search.
    _searchTimer.setSingleShot(true);
    _searchTimer.setInterval(searchDelay);
    connect(&_searchTimer, &QTimer::timeout, this, [this] { _search(); });
    // The prefilled phone takes the same path as a picked customer's phone.
    _loadPhone(current.telefono);
}

QCoro::Task<std::optional<ClienteForm>> ClientEditor::edit(AppShell &shell,
                                                           std::shared_ptr<MySqlService> service,
                                                           ClienteForm current, QObject *owner) {
    auto *editor = new ClientEditor(std::move(service), *shell.notices(), current);
    QPointer sheet = shell.dialogs()->open(ClientEditorRequest{editor});
    editor->setParent(sheet); // goes with the sheet, and with it its pending search
    connect(owner, &QObject::destroyed, sheet.data(), &DialogRequest::close);
    // The answer's future is taken before waiting. The QPointer becomes null if the sheet is
    // deleted meanwhile, which is why it is checked before closing.
    auto answered = sheet->nextAnswer();
    const QVariant answer = co_await answered;
    if (sheet)
        sheet->close();
    co_return answerAs<ClienteForm>(answer);
}

void ClientEditor::setSearchText(const QString &text) {
    // Setting the same text again neither notifies nor restarts the timer.
    if (text == _searchText)
        return;
    _searchText = text;
    emit searchTextChanged();
    _searchTimer.start(); // one search, once the typing pauses
}

QVariantList ClientEditor::resultsForView() const {
    QList<ClienteOption> options;
    for (const Cliente &cliente : _results)
        options.append({cliente.codcli, cliente.nomcli,
                        QStringLiteral("C.I.: %1 - Tel: %2").arg(cliente.rifcli, cliente.telcli)});
    return viewList(options);
}

QCoro::Task<> ClientEditor::_search() {
    // An empty field leaves the last results listed; a search that runs looks at the text
    // again when it ends.
    if (_searchText.isEmpty() || _searching)
        co_return;
    // self reveals whether the editor was deleted during an await. The service pointer is copied
    // so the call does not depend on the editor's member.
    QPointer self(this);
    const std::shared_ptr<MySqlService> service = _service;
    _setSearching(true);
    for (;;) {
        // Kept so the answer can be compared with the field's text after the await.
        const QString searched = _searchText;
        auto found = service->searchClientes(searched);
        std::optional<QList<Cliente>> clientes;
        try {
            clientes = co_await found;
        } catch (const std::exception &error) {
            // On failure clientes stays empty, so the loop stops and the earlier results stay
            // listed.
            if (self)
                _notices.show(
                    Notice::failure(QStringLiteral("Error al buscar: ") + errorText(error)));
        }
        // Once the editor is gone no member is touched, not even the searching flag.
        if (!self)
            co_return;
        if (!clientes)
            break;
        // Example: "ana" is being searched when the text becomes "anab". The answer for "ana" is
        // dropped, and "anab" is searched next unless the timer is pending.
        if (searched == _searchText) {
            _results = *clientes;
            emit resultsChanged();
            break;
        }
        // The text changed while the search ran: its answer is not for what the field shows.
        // The current text is searched now, unless the typing goes on (the timer will) or the
        // field was emptied (a customer picked, or cleared).
        if (_searchText.isEmpty() || _searchTimer.isActive())
            break;
    }
    // Reached on every break, so searching is always reset while the editor exists.
    _setSearching(false);
}

void ClientEditor::_setSearching(bool searching) {
    _searching = searching;
    emit searchingChanged();
}

void ClientEditor::setNombre(const QString &nombre) {
    if (nombre == _nombre)
        return;
    _nombre = nombre;
    emit formChanged();
}

void ClientEditor::setCedula(const QString &cedula) {
    if (cedula == _cedula)
        return;
    _cedula = cedula;
    emit formChanged();
}

void ClientEditor::setPhoneText(const QString &text) {
    // Keeps the current region and reads the new text in it.
    if (text != _phoneText)
        _setPhone(text, _phone.region);
}

void ClientEditor::chooseCountry(const QString &region) {
    _setPhone(_phoneText, region);
}

void ClientEditor::_loadPhone(const QString &phone) {
    // The ERP keeps phones in many shapes ("0414-…", "58414…", "+58 …"): read like a typed
    // one, the field shows the national number and the form takes the stored form. What is no
    // number stays in the field, marked.
    const PhoneNumber read = PhoneNumber::read(phone);
    // A number that reads gives its national digits and region. An empty but plausible result
    // clears the field, and anything else is kept as given.
    _setPhone(read.isEmpty() ? (read.plausible ? QString() : phone) : read.national, read.region);
}

void ClientEditor::_setPhone(const QString &text, const QString &region) {
    _phoneText = text;
    _phone = PhoneNumber::read(text, region);
    // Any phone change clears the refusal until the next confirm.
    _phoneRefused = false;
    emit phoneChanged();
    // formChanged too, because form() carries the stored phone.
    emit formChanged();
}

CountryOption ClientEditor::country() const {
    return optionOf(phoneCountry(_phone.region));
}

void ClientEditor::setCountrySearch(const QString &text) {
    if (text == _countrySearch)
        return;
    _countrySearch = text;
    emit countriesChanged();
}

QVariantList ClientEditor::countries() const {
    // Removing '+' lets "+5" and "5" both match dial codes starting with 5. An empty search lists
    // every country, since every name contains the empty text.
    const QString wanted = _countrySearch.trimmed();
    QString digits = wanted;
    digits.remove(QLatin1Char('+'));
    QList<CountryOption> options;
    for (const PhoneCountry &country : phoneCountries())
        if (country.name.contains(wanted, Qt::CaseInsensitive) ||
            country.region.compare(wanted, Qt::CaseInsensitive) == 0 ||
            (!digits.isEmpty() && country.dialCode.startsWith(digits)))
            options.append(optionOf(country));
    return viewList(options);
}

void ClientEditor::pick(const QString &codcli) {
    const auto found =
        std::find_if(_results.cbegin(), _results.cend(),
                     [&codcli](const Cliente &cliente) { return cliente.codcli == codcli; });
    // A code not among the current results changes nothing.
    if (found == _results.cend())
        return;
    // Copied before _results is cleared, because found points into it.
    const Cliente picked = *found;
    _nombre = picked.nomcli;
    _cedula = picked.rifcli;
    _loadPhone(picked.telcli);
    _results.clear();
    emit resultsChanged();
    // Stopping the timer and emptying the text keep a pending search from refilling the results,
    // and a running _search stops on seeing the empty text.
    _searchTimer.stop();
    _searchText.clear();
    emit searchTextChanged();
}

bool ClientEditor::confirm() {
    if (_phone.plausible)
        return true;
    // Stays set until the phone is edited again.
    _phoneRefused = true;
    emit phoneChanged();
    return false;
}

ClienteForm ClientEditor::form() const {
    // Uses the stored phone, not the typed text.
    return {_nombre, _phone.stored(), _cedula};
}

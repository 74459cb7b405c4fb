#pragma once

#include "core/phone_number.h"
#include "models/cliente.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class AppShell;
class MySqlService;
class NoticeCenter;

// The customer of a sale as the sheet hands it back: the name and identity number as typed,
// and the phone in its stored form (PhoneNumber), empty when none was given.
struct ClienteForm {
    Q_GADGET
    QML_VALUE_TYPE(clienteForm)
    Q_PROPERTY(QString nombre MEMBER nombre)
    Q_PROPERTY(QString telefono MEMBER telefono)
    Q_PROPERTY(QString cedula MEMBER cedula)

public:
    QString nombre;
    QString telefono;
    QString cedula;

    bool operator==(const ClienteForm &) const = default;
};

// One customer found by the search, as the sheet lists it.
struct ClienteOption {
    Q_GADGET
    QML_VALUE_TYPE(clienteOption)
    Q_PROPERTY(QString codcli MEMBER codcli CONSTANT)
    Q_PROPERTY(QString nomcli MEMBER nomcli CONSTANT)
    Q_PROPERTY(QString detail MEMBER detail CONSTANT)

public:
    QString codcli;
    QString nomcli;
    QString detail; // "C.I.: " identity number " - Tel: " phone
};

// A country of the phone field's selector.
struct CountryOption {
    Q_GADGET
    QML_VALUE_TYPE(countryOption)
    Q_PROPERTY(QString region MEMBER region CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString dialCode MEMBER dialCode CONSTANT) // "+58"
    Q_PROPERTY(QString flag MEMBER flag CONSTANT)

public:
    QString region;
    QString name;
    QString dialCode;
    QString flag;
};

// The state of the customer sheet: a search of the ERP's customers as the user types (one
// search 500 ms after the last keystroke; the answer for a text that has changed meanwhile is
// dropped and the current text searched), the form, and the phone field with its country.
//
// The phone is read once, here, into the form the tables and the notification relay use; a
// number that does not fit its country is marked and the form is not accepted with it.
class ClientEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by ClientEditor::edit")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool searching READ searching NOTIFY searchingChanged)
    Q_PROPERTY(QVariantList results READ resultsForView NOTIFY resultsChanged)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY formChanged)
    Q_PROPERTY(QString cedula READ cedula WRITE setCedula NOTIFY formChanged)
    Q_PROPERTY(QString phoneText READ phoneText WRITE setPhoneText NOTIFY phoneChanged)
    Q_PROPERTY(CountryOption country READ country NOTIFY phoneChanged)
    Q_PROPERTY(QString storedPhone READ storedPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool phoneInvalid READ phoneInvalid NOTIFY phoneChanged)
    Q_PROPERTY(bool phoneRefused READ phoneRefused NOTIFY phoneChanged)
    Q_PROPERTY(
        QString countrySearch READ countrySearch WRITE setCountrySearch NOTIFY countriesChanged)
    Q_PROPERTY(QVariantList countries READ countries NOTIFY countriesChanged)
    Q_PROPERTY(ClienteForm form READ form NOTIFY formChanged)

public:
    static constexpr std::chrono::milliseconds searchDelay{500};

    // Prefilled with `current`; searches with `service` and reports a failed search in
    // `notices`.
    ClientEditor(std::shared_ptr<MySqlService> service, NoticeCenter &notices,
                 const ClienteForm &current, QObject *parent = nullptr);

    // Opens the sheet over `shell`, prefilled with `current`, and waits for the customer:
    // empty when the sheet was dismissed or `owner` went away (which closes the sheet).
    static QCoro::Task<std::optional<ClienteForm>> edit(AppShell &shell,
                                                        std::shared_ptr<MySqlService> service,
                                                        ClienteForm current, QObject *owner);

    QString searchText() const { return _searchText; }
    void setSearchText(const QString &text);
    bool searching() const { return _searching; }
    const QList<Cliente> &results() const { return _results; }
    QVariantList resultsForView() const;

    QString nombre() const { return _nombre; }
    void setNombre(const QString &nombre);
    QString cedula() const { return _cedula; }
    void setCedula(const QString &cedula);

    QString phoneText() const { return _phoneText; }
    void setPhoneText(const QString &text);
    const PhoneNumber &phone() const { return _phone; }
    CountryOption country() const;
    QString storedPhone() const { return _phone.stored(); }
    // What was typed is no number of the country ("Invalid Mobile Number").
    bool phoneInvalid() const { return !_phone.plausible; }
    // "Guardar Cliente" was refused for that reason.
    bool phoneRefused() const { return _phoneRefused; }
    // The selector's choice: what was typed is read again in that country's plan.
    Q_INVOKABLE void chooseCountry(const QString &region);

    QString countrySearch() const { return _countrySearch; }
    void setCountrySearch(const QString &text);
    // The countries whose name, code or dialling code matches the country search.
    QVariantList countries() const;

    // Fills the form with a customer of the results: name, identity number and phone (read
    // like a typed one); the results and the search text are cleared.
    Q_INVOKABLE void pick(const QString &codcli);

    // "Guardar Cliente": false, marking the phone field, while the phone is no number.
    Q_INVOKABLE bool confirm();
    ClienteForm form() const;

signals:
    void searchTextChanged();
    void searchingChanged();
    void resultsChanged();
    void formChanged();
    void phoneChanged();
    void countriesChanged();

private:
    friend class ClientEditorProbe; // tests await a search to its end

    QCoro::Task<> _search();
    // A phone from the opener or the ERP.
    void _loadPhone(const QString &phone);
    void _setPhone(const QString &text, const QString &region);
    void _setSearching(bool searching);

    std::shared_ptr<MySqlService> _service;
    NoticeCenter &_notices;

    QString _searchText;
    QTimer _searchTimer;
    bool _searching = false;
    QList<Cliente> _results;

    QString _nombre;
    QString _cedula;
    QString _phoneText;
    PhoneNumber _phone;
    bool _phoneRefused = false;
    QString _countrySearch;
};

// Assigning a customer to a sale: the sheet rising from the bottom of the screen.
struct ClientEditorRequest {
    Q_GADGET
    QML_VALUE_TYPE(clientEditorRequest)
    Q_PROPERTY(ClientEditor *editor MEMBER editor CONSTANT)

public:
    using Answer = ClienteForm;
    static QUrl component() {
        return QUrl(QStringLiteral("qrc:/Restaurante/ClientEditor/ClientEditorBottomSheet.qml"));
    }

    ClientEditor *editor = nullptr;
};

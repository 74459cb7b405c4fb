/*
 * Drives the login screen: submitting looks a staff member up by identifier and opens their home,
 * and the gear opens the manual database configuration behind a password check. That check runs
 * off the interface thread, and each wrong password makes the next check wait longer. Every
 * coroutine keeps a QPointer to the screen and stops after an await if the screen is gone. The
 * configuration dialog stays open through failed saves and closes after the first successful save.
 */
#include "screens/login_screen/login_screen.h"

#include "app/app_shell.h"
#include "core/app_error.h"
#include "core/installation_settings.h"
#include "core/password_hash.h"
#include "core/preference_store.h"
#include "screens/login_screen/connection_configuration.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

// The service is created with the screen; after a successful configuration save it is told to
// reload its settings.
LoginScreen::LoginScreen(AppShell &shell)
    : Screen(shell)
    , _service(MySqlService::create()) {}

// The setters emit only when the value really changes, so QML bindings do not re-run for the same
// value.
void LoginScreen::setIdentifier(const QString &identifier) {
    if (_identifier == identifier)
        return;
    _identifier = identifier;
    emit identifierChanged();
}

void LoginScreen::setCheckingPassword(bool checking) {
    if (_checkingPassword == checking)
        return;
    _checkingPassword = checking;
    emit checkingPasswordChanged();
}

void LoginScreen::setLoading(bool loading) {
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

QCoro::Task<> LoginScreen::submit() {
    // Becomes null if the screen is deleted while a co_await is pending; it is checked after the
    // await, before any member is touched.
    QPointer self(this);
    if (_identifier.isEmpty()) {
        _shell.notices()->show(Notice::warning(QStringLiteral("Por favor, ingrese el RIF")));
        co_return;
    }
    setLoading(true);
    std::optional<User> user;
    QString failure;
    try {
        // The identifier is stored only after the lookup succeeds. If storing it throws, the user
        // is reset, so the failure notice is shown and home is not opened.
        auto lookup = _service->login(_identifier);
        user = co_await lookup;
        PreferenceStore::instance().setString(QStringLiteral("user_rif"), user->rifper);
    } catch (const std::exception &error) {
        failure = errorText(error);
        user.reset();
    }
    if (!self)
        co_return;
    setLoading(false);
    if (user) {
        _shell.showHome(*user);
        co_return;
    }
    // Strips the "Exception: " prefix from the error text, e.g. "Exception: timeout" is shown as
    // "Error: timeout".
    _shell.notices()->show(
        Notice::failure(QStringLiteral("Error: ") + failure.remove(QStringLiteral("Exception: "))));
}

QCoro::Task<> LoginScreen::configure() {
    QPointer self(this);
    auto prompt = ask(ConfigAccessRequest{});
    const std::optional<QString> entry = co_await prompt;
    // A cancelled prompt reads as an empty password and ends here.
    const QString password = entry.value_or(QString());
    // A second gear tap while a check is still running is dropped, so two checks never update the
    // wrong-password count at the same time.
    if (password.isEmpty() || _checkingPassword)
        co_return;
    auto check = _checkConfigPassword(password);
    const bool granted = co_await check;
    if (self && granted) {
        auto configuration = _openManualConfiguration();
        co_await configuration;
    }
}

QCoro::Task<bool> LoginScreen::_checkConfigPassword(QString password) {
    QPointer self(this);
    setCheckingPassword(true);
    // Each wrong password doubles the wait before the next check (1 s, 2 s, 4 s ... 64 s), so
    // guessing at the prompt is slow; a right one starts over.
    if (const auto wait = _nextPasswordCheck.remainingTimeAsDuration(); wait.count() > 0) {
        auto pause = QCoro::sleepFor(wait);
        co_await pause;
        if (!self)
            co_return false;
    }
    // The hash check is slow on purpose; it runs off the interface thread.
    const QString storedHash = InstallationSettings::current().configPasswordHash;
    auto check = QtConcurrent::run(
        [storedHash, password] { return passwordhash::verify(storedHash, password); });
    const bool granted = co_await check;
    if (!self)
        co_return false;
    // The delay is set for the next check, not this one. After the third wrong password in a row
    // it is 1000 << 2 = 4000 ms. The shift stops at 6, so from the seventh wrong password on the
    // delay stays at 64000 ms.
    _wrongPasswords = granted ? 0 : _wrongPasswords + 1;
    _nextPasswordCheck =
        granted ? QDeadlineTimer() : QDeadlineTimer(1000LL << std::min(_wrongPasswords - 1, 6));
    setCheckingPassword(false);
    co_return granted;
}

QCoro::Task<> LoginScreen::_openManualConfiguration() {
    QPointer self(this);
    // The credential store may wait on the system keyring: off the interface thread.
    auto load = attempt(QtConcurrent::run(&connectionconfiguration::load),
                        QStringLiteral("Error al abrir configuración: "));
    const std::optional<ConnectionFields> current = co_await load;
    if (!current)
        co_return;
    // The QPointer becomes null if the dialog is destroyed, which ends the loop.
    QPointer dialog = _shell.dialogs()->open(ManualConfigRequest{.current = *current});
    // Each answer is one save attempt. The loop ends when the dialog goes away, when an answer is
    // not ConnectionFields, or after the first save that succeeds.
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        const std::optional<ConnectionFields> fields = answerAs<ConnectionFields>(answer);
        if (!self || !dialog || !fields)
            break;
        // Runs off the interface thread, like the load, because the save writes the credential
        // store; the fields are copied into the call.
        auto save = attempt(QtConcurrent::run(&connectionconfiguration::save, *fields),
                            QStringLiteral("Error al guardar: "));
        const bool saved = co_await save;
        if (!self)
            co_return;
        if (!saved)
            continue; // the dialog stays open with what was typed
        if (dialog)
            dialog->close();
        _shell.notices()->show(Notice::success(QStringLiteral("Configuración guardada")));
        _service->reloadSettings();
        co_return;
    }
    // Reached when the loop left without a save: the screen or the dialog is gone, or the answer
    // was not usable.
    if (dialog)
        dialog->close();
}

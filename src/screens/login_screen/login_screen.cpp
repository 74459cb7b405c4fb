#include "screens/login_screen/login_screen.h"

#include "app/app_shell.h"
#include "app/home_routing.h"
#include "core/app_error.h"
#include "core/installation_settings.h"
#include "core/password_hash.h"
#include "core/preference_store.h"
#include "screens/login_screen/connection_configuration.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

LoginScreen::LoginScreen(AppShell &shell)
    : Screen(shell)
    , _service(MySqlService::create()) {}

void LoginScreen::setIdentifier(const QString &identifier) {
    if (_identifier == identifier)
        return;
    _identifier = identifier;
    emit identifierChanged();
}

void LoginScreen::setLoading(bool loading) {
    if (_loading == loading)
        return;
    _loading = loading;
    emit loadingChanged();
}

QCoro::Task<> LoginScreen::submit() {
    QPointer self(this);
    if (_identifier.isEmpty()) {
        _shell.notices()->show(Notice::warning(QStringLiteral("Por favor, ingrese el RIF")));
        co_return;
    }
    setLoading(true);
    std::optional<User> user;
    QString failure;
    try {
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
        _shell.navigator()->replaceAll(homeScreenFor(_shell, *user));
        co_return;
    }
    _shell.notices()->show(
        Notice::failure(QStringLiteral("Error: ") + failure.remove(QStringLiteral("Exception: "))));
}

QCoro::Task<> LoginScreen::configure() {
    QPointer self(this);
    auto prompt = _shell.dialogs()->ask(QStringLiteral("ConfigAccessDialog"));
    const QVariant entry = co_await prompt;
    if (!self)
        co_return;
    const QString password = entry.toString();
    if (password.isEmpty())
        co_return;
    // The hash check is slow on purpose; it runs off the interface thread.
    const QString storedHash = InstallationSettings::current().configPasswordHash;
    auto check = QtConcurrent::run(
        [storedHash, password] { return passwordhash::verify(storedHash, password); });
    const bool granted = co_await check;
    if (self && granted) {
        auto configuration = _openManualConfiguration();
        co_await configuration;
    }
}

QCoro::Task<> LoginScreen::_openManualConfiguration() {
    QPointer self(this);
    QVariantMap fields;
    try {
        fields = connectionconfiguration::load();
    } catch (const std::exception &error) {
        _shell.notices()->show(
            Notice::failure(QStringLiteral("Error al abrir configuración: ") + errorText(error)));
        co_return;
    }
    QPointer dialog = _shell.dialogs()->open(QStringLiteral("ManualConfigDialog"), fields);
    for (;;) {
        auto next = dialog->nextAnswer();
        const QVariant answer = co_await next;
        if (!self || !dialog || !answer.isValid())
            break;
        try {
            connectionconfiguration::save(answer.toMap());
        } catch (const std::exception &error) {
            _shell.notices()->show(
                Notice::failure(QStringLiteral("Error al guardar: ") + errorText(error)));
            continue; // the dialog stays open with what was typed
        }
        dialog->close();
        _shell.notices()->show(Notice::success(QStringLiteral("Configuración guardada")));
        _service->reloadSettings();
        co_return;
    }
    if (dialog)
        dialog->close();
}

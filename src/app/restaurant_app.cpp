/*
 * Chooses the first screen. Without a stored identifier it shows login at once; otherwise it looks
 * the staff member up through a fresh database service while restoring is true, then shows their
 * home or the login screen.
 */
#include "app/restaurant_app.h"

#include "core/app_error.h"
#include "core/diagnostics.h"
#include "core/preference_store.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

RestaurantApp::RestaurantApp(AppShell &shell, std::optional<QString> storedUserRif)
    : QObject(&shell)
    , _shell(shell)
    , _userRif(std::move(storedUserRif)) {}

QCoro::Task<> RestaurantApp::start() {
    QPointer self(this);
    if (!_userRif) {
        _shell.showLogin();
        co_return;
    }
    setRestoring(true);
    const auto service = MySqlService::create();
    std::optional<User> user;
    // Any exception from the lookup leaves user empty and removes the stored user_rif, so the next
    // start goes straight to login. A failure to remove it is only logged.
    try {
        auto lookup = service->login(*_userRif);
        user = co_await lookup;
    } catch (const std::exception &) {
        // The identifier is no longer valid or the database is unreachable: log in again.
        try {
            PreferenceStore::instance().remove(QStringLiteral("user_rif"));
        } catch (const std::exception &error) {
            diagnostics::line(QStringLiteral("⚠️ No se pudo olvidar el usuario guardado: ") +
                              errorText(error));
        }
    }
    // If the app was deleted during the lookup, it returns without touching any member.
    if (!self)
        co_return;
    setRestoring(false);
    if (user)
        _shell.showHome(*user);
    else
        _shell.showLogin();
}

void RestaurantApp::setRestoring(bool restoring) {
    // restoringChanged is emitted only when the value actually changes.
    if (_restoring == restoring)
        return;
    _restoring = restoring;
    emit restoringChanged();
}

#include "app/app_shell.h"

#include "app/screen.h"
#include "app/theme.h"
#include "core/preference_store.h"

#include <QPointer>

AppShell::AppShell(Routes routes, QObject *parent)
    : QObject(parent)
    , _routes(std::move(routes)) {}

AppShell::~AppShell() {
    // From the home up: a flow of a lower screen that awaits an upper one resumes when that one
    // goes, and finds its own screen already gone. Open dialogs go after, with the members.
    QList<QPointer<Screen>> screens;
    for (Screen *screen : findChildren<Screen *>(Qt::FindDirectChildrenOnly))
        screens.append(screen);
    for (const QPointer<Screen> &screen : screens)
        delete screen.data();
}

void AppShell::showHome(const User &user) {
    _navigator.replaceAll(_routes.home(*this, user));
}

void AppShell::showLogin() {
    _navigator.replaceAll(_routes.login(*this));
}

ConfirmRequest AppShell::logoutQuestion() {
    return {.title = QStringLiteral("Cerrar Sesión"),
            .message = QStringLiteral("¿Estás seguro de que deseas cerrar la sesión?"),
            .cancelText = QStringLiteral("Cancelar"),
            .confirmText = QStringLiteral("Sí, Cerrar Sesión"),
            .confirmColor = palette::failure};
}

void AppShell::logOut() {
    PreferenceStore::instance().remove(QStringLiteral("user_rif"));
    showLogin();
}

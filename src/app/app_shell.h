#pragma once

#include "app/dialog_host.h"
#include "app/dialog_requests.h"
#include "app/navigator.h"
#include "app/notice_center.h"
#include "models/user.h"

#include <functional>

// Where a session starts and ends. The application provides them, so a screen can send the
// user home or back to the login without depending on every home screen.
struct Routes {
    std::function<Screen *(AppShell &, const User &)> home;
    std::function<Screen *(AppShell &)> login;
};

// What every screen reaches: the screen stack, the notices and the dialogs.
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application")
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(NoticeCenter *notices READ notices CONSTANT)
    Q_PROPERTY(DialogHost *dialogs READ dialogs CONSTANT)

public:
    explicit AppShell(Routes routes, QObject *parent = nullptr);
    // Deletes the screens while the navigator, notices and dialogs they use are still here.
    ~AppShell() override;

    Navigator *navigator() { return &_navigator; }
    NoticeCenter *notices() { return &_notices; }
    DialogHost *dialogs() { return &_dialogs; }

    // The staff member's home screen alone on the stack.
    void showHome(const User &user);
    // The login screen alone on the stack.
    void showLogin();
    // Forgets the stored login and shows the login screen alone.
    void logOut();
    // What a home screen asks before it logs out.
    static ConfirmRequest logoutQuestion();

private:
    Routes _routes;
    Navigator _navigator;
    NoticeCenter _notices;
    DialogHost _dialogs;
};

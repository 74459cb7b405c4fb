#pragma once

#include "app/app_shell.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class MySqlService;

// The root of the application: restores the stored login and puts the home screen on the
// stack. While the stored staff member is looked up, `restoring` shows a progress indicator.
class RestaurantApp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created at start-up")
    Q_PROPERTY(bool restoring READ restoring NOTIFY restoringChanged)

public:
    RestaurantApp(AppShell &shell, std::optional<QString> storedUserRif);

    // Chooses the home screen: the login screen without a stored identifier or when the
    // identifier cannot be looked up (which forgets it), else the staff member's home.
    QCoro::Task<> start();

    bool restoring() const { return _restoring; }

signals:
    void restoringChanged();

private:
    void setRestoring(bool restoring);

    AppShell &_shell;
    std::optional<QString> _userRif;
    bool _restoring = false;
};

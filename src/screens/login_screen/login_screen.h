#pragma once

#include "app/screen.h"

#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <memory>

class MySqlService;

// First screen of a device without a stored login: looks the staff member up by identifier
// and opens their home. Its gear button leads, behind the installation's configuration
// password, to the manual database configuration.
class LoginScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the application")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString identifier READ identifier WRITE setIdentifier NOTIFY identifierChanged)
    // The configuration password is being checked (slow on purpose, and slower after each
    // wrong one); the gear button shows progress meanwhile.
    Q_PROPERTY(bool checkingPassword READ checkingPassword NOTIFY checkingPasswordChanged)

public:
    explicit LoginScreen(AppShell &shell);

    QString title() const override { return QStringLiteral("Login"); }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/Login/LoginView.qml"));
    }

    bool loading() const { return _loading; }
    bool checkingPassword() const { return _checkingPassword; }
    QString identifier() const { return _identifier; }
    void setIdentifier(const QString &identifier);

    Q_INVOKABLE void login() { submit(); }
    Q_INVOKABLE void openConfiguration() { configure(); }

    QCoro::Task<> submit();
    // The access prompt, then (with the right password) the manual configuration.
    QCoro::Task<> configure();

signals:
    void loadingChanged();
    void identifierChanged();
    void checkingPasswordChanged();

private:
    QCoro::Task<bool> _checkConfigPassword(QString password);
    QCoro::Task<> _openManualConfiguration();
    void setLoading(bool loading);
    void setCheckingPassword(bool checking);

    std::shared_ptr<MySqlService> _service;
    QString _identifier;
    bool _loading = false;
    bool _checkingPassword = false;
    // Wrong configuration passwords in a row, and when the next check may start.
    int _wrongPasswords = 0;
    QDeadlineTimer _nextPasswordCheck;
};

#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

// The logged-in staff member, a row of `personal`.
struct User {
    Q_GADGET
    Q_PROPERTY(QString codper MEMBER codper CONSTANT)
    Q_PROPERTY(QString nomper MEMBER nomper CONSTANT)
    Q_PROPERTY(QString rifper MEMBER rifper CONSTANT)
    Q_PROPERTY(QString tipper MEMBER tipper CONSTANT)
    Q_PROPERTY(QString dirper MEMBER dirper CONSTANT)
    Q_PROPERTY(QString telper MEMBER telper CONSTANT)

public:
    QString codper; // staff code, written into order headers
    QString nomper; // name
    QString rifper; // identifier typed at login
    QString tipper; // staff type: "8" counter staff, "1" administrator
    QString dirper; // working location
    QString telper; // phone

    static User fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const User &) const = default;
};

size_t qHash(const User &user, size_t seed = 0) noexcept;

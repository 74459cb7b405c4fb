#pragma once

#include <QException>
#include <QString>
#include <exception>
#include <optional>

// The program's one failure type. A QFuture keeps its type across threads. Its text form,
// "Exception: " + message, is what wrapping messages quote and what screens strip.
class AppError : public QException {
public:
    explicit AppError(QString message, std::optional<int> code = std::nullopt);

    const QString &message() const noexcept { return _message; }
    // Server or client error number when the failure came from MySQL.
    std::optional<int> code() const noexcept { return _code; }
    QString toString() const { return QStringLiteral("Exception: ") + _message; }

    const char *what() const noexcept override { return _what.constData(); }
    void raise() const override { throw *this; }
    AppError *clone() const override { return new AppError(*this); }

private:
    QString _message;
    std::optional<int> _code;
    QByteArray _what;
};

// Text form of any failure: AppError's "Exception: ..." or the standard what().
QString errorText(const std::exception &error);
// The same for people to read: without the "Exception: " marks of the failure and of the
// failures it quotes.
QString errorMessage(const std::exception &error);

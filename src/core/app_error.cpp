/*
 * Builds AppError and turns any std::exception into display text, using AppError's own form when
 * the dynamic type matches and what() otherwise.
 */
#include "core/app_error.h"

AppError::AppError(QString message, std::optional<int> code)
    : _message(std::move(message))
    , _code(code)
    , _what(toString().toUtf8()) {}

QString errorText(const std::exception &error) {
    if (const auto *appError = dynamic_cast<const AppError *>(&error))
        return appError->toString();
    return QString::fromUtf8(error.what());
}

QString errorMessage(const std::exception &error) {
    // remove() drops every occurrence, so quoted inner failures lose their marks too.
    return errorText(error).remove(QStringLiteral("Exception: "));
}

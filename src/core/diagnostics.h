#pragma once

#include <QString>
#include <functional>

// Console diagnostics: every "DEBUG: ..." line of the program goes through here, so tests can
// capture them. Lines never carry a password.
namespace diagnostics {

void line(const QString &text);

using Sink = std::function<void(const QString &)>;
// Sends lines to `sink` instead of the console (an empty sink restores the console).
// Returns the sink that was installed before.
Sink setSink(Sink sink);

// Best-effort trace of the calling thread, for the "StackTrace: " part of failure lines.
QString stackTrace();

} // namespace diagnostics

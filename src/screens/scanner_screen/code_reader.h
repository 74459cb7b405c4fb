#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The text of the first barcode of any kind found in `image`, or nothing when there is none or
// the code carries no text. The camera's frames and a chosen picture are read by this one
// function; it takes a while on a large image, so callers run it off the interface thread.
std::optional<QString> readCode(const QImage &image);

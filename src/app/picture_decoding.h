#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <variant>

// Article pictures come from the ERP's photo table, filled by whoever uploaded them: they are
// outside input. They are decoded only in a format on the allow-list, only when their header
// declares a sensible size, and straight to the size they are shown at, so that a huge or hostile
// picture never takes a full decode's memory.
namespace pictures {

// The most source pixels a picture may declare (8000 × 5000).
inline constexpr qint64 maxSourcePixels = 40'000'000;
// The most memory the image reader may allocate for one picture, in megabytes. The reader's
// limit is process-wide; nothing else the program reads comes near it.
inline constexpr int allocationLimitMb = 16;

// The picture scaled down to fit `box` (never up), in a format ready for a texture; or why it was
// refused (a Spanish text for the console). Only JPEG and PNG are read, and WebP where its reader
// is installed.
std::variant<QImage, QString> decode(const QByteArray &bytes, QSize box);

// The middle of `image` with the shape of `size`, scaled to fill `size` exactly.
QImage cover(const QImage &image, QSize size);

} // namespace pictures

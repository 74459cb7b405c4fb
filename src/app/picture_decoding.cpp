/*
 * Decodes outside picture bytes after checking their sniffed format and the size their header
 * declares, scaling down during the decode, and cuts a decoded picture to a given shape.
 */
#include "app/picture_decoding.h"

#include <QBuffer>
#include <QImageReader>

namespace pictures {
namespace {
bool isAllowedFormat(const QByteArray &format) {
    // Built once; WebP joins the list only when an installed reader reports it.
    static const QList<QByteArray> allowed = [] {
        QList<QByteArray> formats{"jpeg", "png"};
        if (QImageReader::supportedImageFormats().contains("webp"))
            formats.append("webp");
        return formats;
    }();
    return allowed.contains(format);
}
} // namespace

std::variant<QImage, QString> decode(const QByteArray &bytes, QSize box) {
    // Set on the first decode only, since the limit is process-wide.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(allocationLimitMb);
        return true;
    }();
    Q_UNUSED(limited);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is read from the content, never taken on trust from a name.
    const QByteArray format = QImageReader::imageFormat(&buffer);
    if (!isAllowedFormat(format))
        return format.isEmpty()
                   ? QStringLiteral("formato desconocido")
                   : QStringLiteral("formato no admitido: ") + QString::fromLatin1(format);

    QImageReader reader(&buffer, format);
    // Keeps the reader on the format just checked.
    reader.setDecideFormatFromContent(false);
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.isEmpty())
        return QStringLiteral("tamaño ilegible");
    // Widened so the product cannot overflow int: 50000 × 50000 is 2.5 billion.
    if (qint64(declared.width()) * declared.height() > maxSourcePixels)
        return QStringLiteral("imagen demasiado grande (%1×%2)")
            .arg(declared.width())
            .arg(declared.height());
    // Example: 4000×3000 into a 400×400 box reads at 400×300. A 4000×1 strip would round to 400×0,
    // so it becomes 400×1.
    if (declared.width() > box.width() || declared.height() > box.height())
        reader.setScaledSize(declared.scaled(box, Qt::KeepAspectRatio).expandedTo({1, 1}));

    QImage image = reader.read();
    if (image.isNull())
        return QStringLiteral("no se pudo leer: ") + reader.errorString();
    // Pictures with alpha keep a premultiplied format; opaque ones use RGB32.
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

QImage cover(const QImage &image, QSize size) {
    const QSize cut = size.scaled(image.size(), Qt::KeepAspectRatio).expandedTo({1, 1});
    // Example: 800×600 into 200×200 cuts 600×600 from (100, 0), then scales it to 200×200.
    const QRect middle(
        QPoint((image.width() - cut.width()) / 2, (image.height() - cut.height()) / 2), cut);
    return image.copy(middle).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace pictures

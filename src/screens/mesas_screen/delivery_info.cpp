/*
 * Writes a delivery customer's data as three labelled lines and reads the name back from such a
 * text. The reading works line by line and ignores the other two labels.
 */
#include "screens/mesas_screen/delivery_info.h"

#include <QRegularExpression>
#include <QStringList>

QString deliveryInfoText(const QString &nombre, const QString &direccion, const QString &telefono) {
    // For example, (" Ana ", "Calle 1", "555") gives "Nombre: Ana\nDireccion: Calle 1\nTeléfono:
    // 555".
    return QStringLiteral("Nombre: %1\nDireccion: %2\nTeléfono: %3")
        .arg(nombre.trimmed(), direccion.trimmed(), telefono.trimmed());
}

std::optional<QString> draftCustomerName(const QString &deliveryInfo) {
    static const QRegularExpression label(QStringLiteral("Nombre:\\s*"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = deliveryInfo.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        // The test runs on a lower-case copy; a line with blanks before the label does not match.
        if (!line.toLower().startsWith(QLatin1String("nombre:")))
            continue;
        QString name = line;
        // Removes the label and the blanks after it, in any letter case, so "NOMBRE:   Ana " gives
        // "Ana". A line holding only the label gives an empty name, not none.
        const QRegularExpressionMatch match = label.match(name);
        if (match.hasMatch())
            name.remove(match.capturedStart(), match.capturedLength());
        return name.trimmed();
    }
    return std::nullopt;
}

/*
 * Validates the typed unit count against a positive minimum and the request's optional maximum.
 */
#include "screens/split_screen/split_dialogs.h"

QString QuantityRequest::problemWith(const QString &text) const {
    bool number = false;
    const int units = text.toInt(&number);
    if (!number || units <= 0)
        return belowOne;
    if (maximum > 0 && units > maximum)
        return QStringLiteral("No puedes exceder %1").arg(maximum);
    return {};
}

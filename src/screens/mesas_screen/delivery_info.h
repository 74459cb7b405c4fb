#pragma once

#include <QString>
#include <optional>

// The delivery data of a delivery table travels in its cart draft as three text lines,
// "Nombre: …", "Direccion: …" and "Teléfono: …". The delivery dialog writes them; the floor
// reads the customer's name back from them.

// The text the delivery dialog stores, from the trimmed fields.
QString deliveryInfoText(const QString &nombre, const QString &direccion, const QString &telefono);

// The customer name of a delivery text: the first line that starts with "nombre:" in any
// letter case, without that label and the blanks around the name. None without such a line.
std::optional<QString> draftCustomerName(const QString &deliveryInfo);

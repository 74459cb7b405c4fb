/*
 * Writes one order line as an OrderedJson object, with keys from codart to desser in the struct's
 * field order.
 */
#include "models/preorder_item.h"

OrderedJson PreOrderItem::toJson() const {
    return OrderedJson::object({
        {QStringLiteral("codart"), codart},
        {QStringLiteral("canven"), canven},
        {QStringLiteral("preven"), preven},
        {QStringLiteral("prevenr"), prevenr},
        {QStringLiteral("ivaven"), ivaven},
        {QStringLiteral("iscven"), iscven},
        {QStringLiteral("icui"), icui},
        {QStringLiteral("desser"), desser},
    });
}

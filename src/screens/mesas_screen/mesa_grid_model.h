#pragma once

#include "app/card_list_model.h"
#include "screens/mesas_screen/mesa_card.h"

// The cards of the floor grid. A card that stays on screen keeps its delegate (and its pulse)
// while its table changes state.
class MesaGridModel : public CardListModel<MesaCardData> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Provided by the table floor")

public:
    using CardListModel::CardListModel;
};

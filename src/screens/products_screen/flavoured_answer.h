#pragma once

#include "app/app_shell.h"
#include "app/dialog_host.h"
#include "app/flavour_choice.h"
#include "models/articulo.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <optional>

// An article's dialog with the choice of its flavours, which goes with the dialog.
struct FlavouredDialog {
    QPointer<DialogRequest> dialog;
    FlavourChoice *flavours = nullptr;
    bool withFlavours = false; // the article has flavours to choose (a `codmar`)
};

// Opens the dialog that `request(flavours, withFlavours)` describes for `articulo` (the waiter's
// Articulo or the fair's ArticuloFeria) with the choice of its flavours, whose groups `service`
// reads when it has any.
template<typename Article, typename MakeRequest>
FlavouredDialog openFlavouredDialog(AppShell &shell, MySqlService &service, const Article &articulo,
                                    MakeRequest request) {
    FlavouredDialog opened{.flavours = new FlavourChoice(articulo.mesgtia, *shell.notices()),
                           .withFlavours = !articulo.codmar.isEmpty()};
    opened.dialog = shell.dialogs()->open(request(opened.flavours, opened.withFlavours));
    opened.flavours->setParent(opened.dialog);
    if (opened.withFlavours)
        opened.flavours->load(service.getGroupedFlavorsByCodmar(articulo.codmar));
    return opened;
}

// What an article's dialog with a flavour choice gave: its answer, the quantity read from it
// and the flavours chosen.
template<typename Answer>
struct FlavouredAnswer {
    Answer answer;
    int quantity = 0;
    QList<Articulo> flavours;
};

// Reads the answers of an article's dialog (the waiter's add dialog, the fair price dialog) until
// one is complete: its flavours chosen when the article has them and a quantity
// read by `quantityOf`. An incomplete answer leaves the dialog open, as if the button did nothing.
// Closes the dialog; empty when it was dismissed or went away, or when `owner` has gone.
template<typename Answer, typename QuantityOf>
QCoro::Task<std::optional<FlavouredAnswer<Answer>>>
readFlavouredAnswer(QPointer<QObject> owner, FlavouredDialog opened, QuantityOf quantityOf) {
    const QPointer<DialogRequest> &dialog = opened.dialog;
    FlavourChoice *flavours = opened.flavours;
    std::optional<Answer> answer;
    std::optional<int> quantity;
    while (dialog) {
        auto next = dialog->nextAnswer();
        const QVariant value = co_await next;
        // Gone with its dialog: the flavour choice too.
        answer = owner && dialog ? answerAs<Answer>(value) : std::nullopt;
        if (!answer)
            break;
        if (opened.withFlavours && !flavours->requireChosen())
            continue;
        quantity = quantityOf(*answer);
        if (quantity)
            break;
    }
    const QList<Articulo> chosen = answer && quantity ? flavours->chosen() : QList<Articulo>();
    if (dialog)
        dialog->close();
    if (!owner || !answer || !quantity)
        co_return std::nullopt;
    co_return FlavouredAnswer<Answer>{*answer, *quantity, chosen};
}

// The house's best sellers as a carousel, and adding one of them.

#include "app/app_shell.h"
#include "core/money.h"
#include "screens/products_screen/products_dialogs.h"
#include "screens/products_screen/products_screen.h"
#include "services/mysql_service.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// The best sellers worth offering: sold-out articles are left out.
QList<RecommendationCardData> recommendationCards(const QList<QJsonObject> &rows) {
    QList<RecommendationCardData> cards;
    for (const QJsonObject &row : rows) {
        const Articulo articulo = Articulo::fromJson(row);
        if (articulo.proad == 3)
            continue;
        cards.append({.codart = articulo.codart,
                      .desart = articulo.desart,
                      .codlin = articulo.codlin,
                      .price = formatBs(articulo.preciop),
                      .actionText = articulo.codmar.isEmpty() ? QStringLiteral("Añadir")
                                                              : QStringLiteral("Elegir Opciones")});
    }
    return cards;
}
} // namespace

QCoro::Task<> ProductsScreen::_showRecommendations() {
    QPointer self(this);
    // The best sellers of the category on screen; of the whole catalogue under "Todos".
    const std::optional<QString> group = _catalogue.groupOfTab(_selectedTab);
    auto *bestSellers = new BestSellers;
    QPointer<DialogRequest> dialog = _shell.dialogs()->open(
        RecommendationsRequest{.bestSellers = bestSellers, .pictures = &_pictures});
    bestSellers->setParent(dialog);
    // Listening from the start: the waiter may close the dialog while the query runs.
    auto answered = dialog->nextAnswer();

    QList<RecommendationCardData> cards;
    try {
        auto query = _service->getTopSoldProducts(group);
        const QList<QJsonObject> rows = co_await query;
        cards = recommendationCards(rows);
    } catch (const std::exception &) {
        // The query printed its failure; there is nothing to recommend.
    }
    if (!self || !dialog) {
        if (dialog)
            dialog->close();
        co_return;
    }
    if (cards.isEmpty()) {
        dialog->close();
        auto shown =
            _shell.dialogs()->showMessage(QStringLiteral("Sin Recomendaciones"),
                                          QStringLiteral("No hay recomendaciones disponibles."));
        co_await shown;
        co_return;
    }
    bestSellers->setCards(std::move(cards));
    const QVariant answer = co_await answered;
    if (dialog)
        dialog->close();
    const std::optional<QString> codart = answerAs<QString>(answer);
    if (!self || !codart)
        co_return;
    auto add = _addRecommended(*codart);
    co_await add;
}

QCoro::Task<> ProductsScreen::_addRecommended(QString codart) {
    // The best-seller row lacks the tax data of the article: the line is made from the full
    // record.
    auto fetch = attempt(_service->getArticuloByCodart(codart),
                         QStringLiteral("Error al cargar el artículo: "));
    const std::optional<std::optional<Articulo>> found = co_await fetch;
    if (!found)
        co_return;
    if (!*found) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("El artículo ya no está en el catálogo.")));
        co_return;
    }
    auto add = _quickAdd(**found);
    co_await add;
}

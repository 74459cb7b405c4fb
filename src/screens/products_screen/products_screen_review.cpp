// "Siguiente": the cart goes to the review, which sends it, and comes back with what is left.

#include "app/app_shell.h"
#include "screens/pre_order_screen/pre_order_screen.h"
#include "screens/products_screen/cart_rules.h"
#include "screens/products_screen/products_screen.h"

#include <QPointer>

QCoro::Task<> ProductsScreen::_goToReview() {
    QPointer self(this);
    if (_cart.isEmpty()) {
        _shell.notices()->show(
            Notice::warning(QStringLiteral("Añade al menos un ítem antes de continuar")));
        co_return;
    }
    // One review at a time: a second tap while it opens does nothing.
    if (_reviewOpen)
        co_return;
    _reviewOpen = true;
    auto reviewed = _shell.navigator()->push(
        new PreOrderScreen(_shell, PreOrderArguments{.mesapvn = _mesapvn,
                                                     .cart = mergedForReview(_cartItems()),
                                                     .people = _people,
                                                     .user = _user,
                                                     .deliveryInfo = _deliveryInfo,
                                                     .newOrder = _newOrder,
                                                     .observacion = _observacion}));
    const QVariant result = co_await reviewed;
    // After everything was sent the review returns to the floor, and this screen is gone.
    if (!self)
        co_return;
    _reviewOpen = false;
    if (!result.canConvert<ReviewHandBack>())
        co_return;
    const ReviewHandBack handBack = qvariant_cast<ReviewHandBack>(result);
    _setCart(handBack.cart);
    _setPeople(handBack.people);
    _observacion = handBack.observacion;
    if (!_newOrder)
        co_return;
    if (_cart.isEmpty())
        _awaitDraftWrite(_draftService.clearDraft(_mesapvn));
    else
        _saveDraft();
}

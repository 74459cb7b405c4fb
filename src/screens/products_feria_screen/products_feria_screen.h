#pragma once

#include "screens/products_feria_screen/feria_catalogue_screen.h"

// The fair catalogue for one fair table chosen on the floor. The table is claimed for this sale
// when the screen opens (another device finds it being occupied), and freed again when the
// screen is left without sending; the order goes to that table, and the screen closes once it
// is sent. The cart is the table's draft, so it survives leaving the screen.
class ProductsFeriaScreen : public FeriaCatalogueScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the floor")

public:
    ProductsFeriaScreen(AppShell &shell, QString mesapvn, User user);
    // Deleted without leaving the stack first (the program closing): the claimed table is freed.
    ~ProductsFeriaScreen() override;

    QString title() const override { return QStringLiteral("Mesa Feria ") + _mesapvn; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/ProductsFeria/ProductsFeriaView.qml"));
    }

    // The table is this screen's: its claim succeeded and it was not released.
    bool holdsTable() const { return _holdsTable; }

protected:
    QCoro::Task<> _navigateToPreOrder() override;
    void _draftNotLoaded(const QString &error) override;

private:
    friend class FeriaCatalogueProbe;

    QCoro::Task<> _claimTable();
    // Frees the table when it is only claimed (no order was sent on it).
    void _releaseTable();

    QString _mesapvn;
    bool _holdsTable = false;
    bool _reviewOpen = false;
};

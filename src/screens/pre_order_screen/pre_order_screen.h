#pragma once

#include "app/screen.h"
#include "models/articulo.h"
#include "screens/pre_order_screen/diner_card_model.h"
#include "screens/pre_order_screen/pre_order_arguments.h"
#include "screens/pre_order_screen/pre_order_dialogs.h"
#include "screens/pre_order_screen/review_lines.h"
#include "services/draft_service.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSet>
#include <memory>

class MySqlService;

// The review of a table's order before it reaches the kitchen: the catalogue's lines by diner,
// their quantities, notes, priorities and extras, the table's general observation, and one
// "Enviar Comanda" per diner.
//
// Whether a diner's lines open the table's account or join the one it has is decided by the
// database when they are written, not when the review opened. While a diner is being sent its
// lines are locked and the back action is held; once the server has committed them they leave
// the screen, and the catalogue under it never gets them back.
class PreOrderScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the catalogue")
    Q_PROPERTY(bool validUser READ validUser CONSTANT)
    Q_PROPERTY(QString observacion READ observacion WRITE setObservacion NOTIFY observacionChanged)
    Q_PROPERTY(DinerCardModel *cards READ cards CONSTANT)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY linesChanged)

public:
    // Loads the extras in the background.
    PreOrderScreen(AppShell &shell, PreOrderArguments arguments);
    // Closes its edit dialog, if open.
    ~PreOrderScreen() override;

    QString title() const override {
        return QStringLiteral("Revisar Orden • Mesa ") + _arguments.mesapvn;
    }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/PreOrder/PreOrderView.qml"));
    }

    bool validUser() const { return !_arguments.user.codper.isEmpty(); }
    QString observacion() const { return _observacion; }
    void setObservacion(const QString &observacion);
    DinerCardModel *cards() { return &_cards; }
    bool hasLines() const { return !_lines.isEmpty(); }

    // What the view asks for, each naming a line by its identity.
    Q_INVOKABLE void changeQuantity(int lineId, int delta);
    Q_INVOKABLE void editLine(int lineId);
    Q_INVOKABLE void send(const QString &personId);
    Q_INVOKABLE void setExpanded(const QString &personId, bool expanded);

signals:
    void observacionChanged();
    void linesChanged();

protected:
    // The unsent lines, the diners and the observation, for the catalogue under the review.
    QVariant backResult() const override;

private:
    friend class PreOrderScreenProbe; // tests drive the flows and read the lines

    const ReviewLine *_line(int lineId) const;
    QList<ReviewLine> _linesOf(const QString &personId) const;
    bool _isSending(const QString &personId) const { return _sending.contains(personId); }
    // Every change of the lines or of who is being sent goes through here.
    void _publish();
    void _removeLines(const QSet<int> &ids);

    QCoro::Task<> _loadExtras();
    QCoro::Task<> _changeQuantity(int lineId, int delta);
    QCoro::Task<> _editLine(int lineId);
    // Asks for an extra and adds it to the line; `typedNotes` is what its edit dialog shows.
    QCoro::Task<> _addExtraTo(int lineId, QString typedNotes);
    QCoro::Task<> _submitPersonOrder(QString personId);

    PreOrderArguments _arguments;
    std::shared_ptr<MySqlService> _service;
    DraftService _draftService;

    int _nextLineId = 1;
    QList<ReviewLine> _lines;
    QList<Person> _people;
    QString _observacion;
    QSet<QString> _sending;
    QSet<QString> _collapsed;
    DinerCardModel _cards;

    // The articles of the "EXTRAS" category, once loaded.
    QList<Articulo> _extras;
    bool _loadingExtras = false;
    QString _extrasMessage; // why there are no extras; empty otherwise

    // The open edit dialog, its state and its line.
    QPointer<DialogRequest> _editDialog;
    QPointer<LineEditState> _editor;
    int _editedLine = 0;
};

/*
 * Holds the flavour groups of one article and the flavours chosen among them, within the article's
 * limit. load awaits the catalogue query and ends in setGroups or setFailed, each of which sets
 * the load state and emits changed. groupsForView turns the groups into view values, marking each
 * chip chosen or not. toggle and requireChosen refuse a choice by replacing the current notice
 * with a warning.
 */
#include "app/flavour_choice.h"

#include "app/notice_center.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

namespace {
// The only group of flavours without a line is shown without its heading.
const QString otros = QStringLiteral("Otros");
} // namespace

FlavourChoice::FlavourChoice(int limit, NoticeCenter &notices, QObject *parent)
    : QObject(parent)
    , _limit(limit)
    , _notices(notices) {}

QString FlavourChoice::limitNotice(int limit) {
    return QStringLiteral("Solo puedes elegir %1 %2")
        .arg(limit)
        .arg(limit == 1 ? QStringLiteral("sabor") : QStringLiteral("sabores"));
}

QCoro::Task<> FlavourChoice::load(QFuture<Groups> query) {
    // This object can be deleted while the query is pending, so its state is touched only when the
    // QPointer still holds it.
    QPointer self(this);
    try {
        Groups groups = co_await query;
        if (self)
            setGroups(std::move(groups));
    } catch (const std::exception &) {
        // The query printed its own failure line.
        if (self)
            setFailed();
    }
}

void FlavourChoice::setGroups(Groups groups) {
    _groups = std::move(groups);
    _failed = false;
    // A query that answers no groups gives Empty rather than Ready, which the view pairs with
    // noFlavoursText.
    _loadState = _groups.isEmpty() ? LoadState::Empty : LoadState::Ready;
    emit changed();
}

void FlavourChoice::setFailed() {
    _groups.clear();
    _failed = true;
    _loadState = LoadState::Failed;
    emit changed();
}

QString FlavourChoice::prompt() const {
    return QStringLiteral("Elige hasta %1 sabores:")
        .arg(_limit == 0 ? QStringLiteral("varios") : QString::number(_limit));
}

QVariantList FlavourChoice::groupsForView() const {
    // Headings are dropped only when the sole group is "Otros"; with groups "Otros" and "Frutas"
    // both keep their headings.
    const bool headings = !(_groups.size() == 1 && _groups.first().first == otros);
    QList<FlavourGroupView> views;
    for (const auto &[name, flavours] : _groups) {
        FlavourGroupView view{.heading = headings ? name : QString()};
        for (const Articulo &flavour : flavours)
            view.chips.append({flavour.codart, flavour.desart, isChosen(flavour.codart)});
        views.append(std::move(view));
    }
    return viewList(views);
}

bool FlavourChoice::isChosen(const QString &codart) const {
    return std::any_of(_chosen.cbegin(), _chosen.cend(),
                       [&codart](const Articulo &flavour) { return flavour.codart == codart; });
}

const Articulo *FlavourChoice::_find(const QString &codart) const {
    for (const auto &group : _groups)
        for (const Articulo &flavour : group.second)
            if (flavour.codart == codart)
                return &flavour;
    return nullptr;
}

void FlavourChoice::toggle(const QString &codart) {
    if (isChosen(codart)) {
        _chosen.removeIf([&codart](const Articulo &flavour) { return flavour.codart == codart; });
        emit changed();
        return;
    }
    // A codart absent from the loaded groups is ignored, with no notice.
    const Articulo *flavour = _find(codart);
    if (!flavour)
        return;
    // With limit 2 and two chosen, a third toggle shows "Solo puedes elegir 2 sabores" and changes
    // nothing; a removal returns above, so it is never refused.
    if (_limit != 0 && _chosen.size() >= _limit) {
        _notices.hideCurrent();
        _notices.show(Notice::warning(limitNotice(_limit)));
        return;
    }
    _chosen.append(*flavour);
    emit changed();
}

bool FlavourChoice::requireChosen() {
    if (!_chosen.isEmpty())
        return true;
    _notices.hideCurrent();
    _notices.show(Notice::warning(QStringLiteral("Por favor, selecciona al menos un sabor")));
    return false;
}

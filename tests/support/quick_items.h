#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Finding and clicking items of a view rendered offscreen, by their objectName.
namespace quickitems {

// The first item named `name` that the user sees under `root` (the window's whole scene by
// default): visible and not fully transparent, like all its ancestors. It walks the visual
// tree, since grid cells, repeated rows and popups have no QObject parent there.
inline QQuickItem *find(QQuickWindow *window, const QString &name, QQuickItem *root = nullptr) {
    QQuickItem *from = root ? root : window->contentItem();
    if (!from->isVisible() || from->opacity() == 0)
        return nullptr;
    if (from->objectName() == name)
        return from;
    for (QQuickItem *child : from->childItems())
        if (QQuickItem *found = find(window, name, child))
            return found;
    return nullptr;
}

// Clicks the middle of `item`.
inline void click(QQuickWindow *window, QQuickItem *item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace quickitems

#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Finding and clicking items of a view rendered offscreen, by their objectName.
namespace quickitems {

// The first visible item named `name` under `root` (the window's whole scene by default),
// walking the visual tree: grid cells, repeated rows and popups have no QObject parent there.
inline QQuickItem *find(QQuickWindow *window, const QString &name, QQuickItem *root = nullptr) {
    QQuickItem *from = root ? root : window->contentItem();
    if (!from->isVisible())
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

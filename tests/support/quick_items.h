#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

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

// The item that a press at `point` (scene coordinates) reaches first: the topmost visible,
// enabled item under it that takes the left button.
inline QQuickItem *receiverAt(QQuickItem *from, const QPointF &point) {
    if (!from->isVisible() || !from->isEnabled() || from->opacity() == 0)
        return nullptr;
    QList<QQuickItem *> children = from->childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
        if (QQuickItem *found = receiverAt(*it, point))
            return found;
    const bool inside = from->contains(from->mapFromScene(point));
    return inside && (from->acceptedMouseButtons() & Qt::LeftButton) ? from : nullptr;
}

// Clicks the middle of `item`, as a finger would on the drawn frame: once the window is laid
// out, and only where the press reaches `item` (a test fails rather than tap something else).
inline void click(QQuickWindow *window, QQuickItem *item) {
    QVERIFY(QQuickTest::qWaitForPolish(window));
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QQuickItem *receiver = receiverAt(window->contentItem(), centre);
    QVERIFY2(receiver &&
                 (receiver == item || item->isAncestorOf(receiver) || receiver->isAncestorOf(item)),
             qPrintable(QStringLiteral("%1 is covered by %2")
                            .arg(item->objectName(), receiver ? receiver->metaObject()->className()
                                                              : QStringLiteral("nothing"))));
    QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
}

// What a view test does with the window it drives: find items by objectName, tap them, type
// into fields and read what they show. A test case derives from it and sets `window`.
struct ViewDriver {
    QQuickWindow *window = nullptr;

    QQuickItem *item(const QString &name, QQuickItem *root = nullptr) const {
        return find(window, name, root);
    }
    bool shows(const QString &name, QQuickItem *root = nullptr) const {
        return item(name, root) != nullptr;
    }
    // Taps `name` once the screens have stopped sliding: a page on its way in is not where a
    // finger finds it yet.
    void click(const QString &name, QQuickItem *root = nullptr) const {
        if (QObject *stack = window->findChild<QObject *>(QStringLiteral("screenStack")))
            QTRY_VERIFY(!stack->property("busy").toBool());
        QQuickItem *target = item(name, root);
        QVERIFY2(target, qPrintable(name));
        quickitems::click(window, target);
    }
    // Gives the field the focus and replaces its text, as typing would.
    void type(const QString &name, const QString &text) const {
        QQuickItem *field = item(name);
        QVERIFY2(field, qPrintable(name));
        field->forceActiveFocus();
        field->setProperty("text", text);
    }
    QString text(const QString &name, QQuickItem *root = nullptr) const {
        QQuickItem *found = item(name, root);
        return found ? found->property("text").toString()
                     : QStringLiteral("<%1 not shown>").arg(name);
    }
};

} // namespace quickitems

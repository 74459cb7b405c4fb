#pragma once

#include "app/dialog_host.h"
#include "app/notice_center.h"

#include <QFileInfo>
#include <QPointer>
#include <QTest>

// Plays the user in the dialogs the logic opens: each dialog takes the next scripted answer
// once the logic waits for it. A dialog opened without a script stays open for the test.
class ScriptedDialogs : public QObject {
public:
    explicit ScriptedDialogs(DialogHost &host) {
        connect(&host, &DialogHost::opened, this, &ScriptedDialogs::onOpened);
    }

    // The next dialog must be `component`; an invalid answer dismisses it.
    void answerNext(const QString &component, const QVariant &answer = {}) {
        _script.append({component, answer});
    }
    bool scriptDone() const { return _script.isEmpty(); }

    // Every dialog opened so far, in order.
    QStringList components;
    QList<QVariantMap> properties;
    QPointer<DialogRequest> last;

private:
    void onOpened(DialogRequest *request) {
        const QString component = QFileInfo(request->component()).baseName();
        components << component;
        properties << request->properties();
        last = request;
        if (_script.isEmpty())
            return;
        const auto [expected, answer] = _script.takeFirst();
        QCOMPARE(component, expected);
        QMetaObject::invokeMethod(
            request,
            [request = QPointer(request), answer] {
                if (request)
                    request->answer(answer);
            },
            Qt::QueuedConnection);
    }

    QList<std::pair<QString, QVariant>> _script;
};

// The text of every notice shown or waiting, in order; they are taken off the screen.
inline QStringList takeNotices(NoticeCenter &notices) {
    QStringList texts;
    while (notices.showing()) {
        texts << notices.text();
        notices.hideCurrent();
    }
    return texts;
}

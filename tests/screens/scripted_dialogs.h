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

    // The next dialog must be of `Request`'s family; the user answers `answer`.
    template<DialogFamily Request>
    void answerNext(typename Request::Answer answer) {
        _script.append({Request::component(), QVariant::fromValue(std::move(answer))});
    }
    // The next dialog must be of `Request`'s family; the user leaves it without a choice.
    template<DialogFamily Request>
    void dismissNext() {
        _script.append({Request::component(), QVariant()});
    }
    bool scriptDone() const { return _script.isEmpty(); }

    // What the `index`th dialog opened so far showed.
    template<DialogFamily Request>
    Request shown(qsizetype index = 0) const {
        return _contents.at(index).value<Request>();
    }

    // The component file names ("ConfirmDialog") of every dialog opened so far, in order.
    QStringList components;
    QPointer<DialogRequest> last;

private:
    void onOpened(DialogRequest *request) {
        components << QFileInfo(request->component().path()).baseName();
        _contents << request->content();
        last = request;
        if (_script.isEmpty())
            return;
        const auto [component, answer] = _script.takeFirst();
        QCOMPARE(request->component(), component);
        QMetaObject::invokeMethod(
            request,
            [request = QPointer(request), answer] {
                if (request)
                    request->answer(answer);
            },
            Qt::QueuedConnection);
    }

    QList<std::pair<QUrl, QVariant>> _script;
    QVariantList _contents;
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

/*
 * These tests cover the shell's pieces without loading any QML. NoticeCenter is checked for
 * queueing, colours, contrast and actions; DialogHost for asking, dismissing, closing and deleting
 * requests and for checking answer types; Screen's attempt helper for failure notices; and
 * Navigator for pushes, pops and stack replacement. PlainScreen runs flows the way screens do: it
 * awaits a pushed screen, a dialog or an operation, then checks whether it still exists. Answers
 * are delivered through queued invocations, so they arrive only after QCoro::waitFor has begun
 * awaiting.
 */
#include "app/app_shell.h"
#include "app/dialog_requests.h"
#include "app/home_routing.h"
#include "app/theme.h"
#include "core/app_error.h"

#include <QCoro/QCoroTask>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

namespace {
// This is a minimal Screen with a fixed title and view URL, just enough for the navigator and the
// flows below.
class PlainScreen : public Screen {
public:
    explicit PlainScreen(AppShell &shell)
        : Screen(shell) {}
    QString title() const override { return QStringLiteral("Plain"); }
    QUrl view() const override { return QUrl(QStringLiteral("qrc:/Plain.qml")); }

    // A flow as screens write them: it awaits, then stops when its screen is gone.
    QCoro::Task<> awaitPushed(Screen *pushed, QStringList &log) {
        // self turns null if the screen is deleted while the flow is suspended. After resuming,
        // the flow reads only self and never the screen's members.
        QPointer self(this);
        auto opened = _shell.navigator()->push(pushed);
        co_await opened;
        log << (self ? QStringLiteral("screen: shown") : QStringLiteral("screen: gone"));
    }
    QCoro::Task<> awaitDialog(QStringList &log) {
        QPointer self(this);
        // The answer is empty when the dialog ends without one, for example when it is dismissed
        // or closed.
        auto asked = _shell.dialogs()->ask(MessageRequest{});
        const std::optional<bool> answer = co_await asked;
        // An unanswered dialog adds an empty string to the log. That is the last entry expected in
        // flowsWaitingOnScreensAndDialogsEndWithTheShell.
        log << (self ? QStringLiteral("dialog: shown") : QStringLiteral("dialog: gone"))
            << (answer ? QStringLiteral("answered") : QString());
    }
    // The step every flow repeats, as the flows use it.
    QCoro::Task<std::optional<int>> attemptOperation(QFuture<int> operation) {
        // The prefix is put before the error in the failure notice. An AppError "sin conexión"
        // shows as "Error al contar: Exception: sin conexión".
        return attempt(operation, QStringLiteral("Error al contar: "));
    }
};
} // namespace

class TestShell : public QObject {
    Q_OBJECT

private slots:
    // The first notice lasts 100 ms and the second waits in the queue. Once the first ends, the
    // second shows with a 4000 ms duration it did not set.
    void noticesQueueOneAfterAnother() {
        NoticeCenter notices;
        Notice first = Notice::success(QStringLiteral("primero"));
        first.duration = std::chrono::milliseconds(100);
        notices.show(first);
        notices.show(Notice::failure(QStringLiteral("segundo")));
        QCOMPARE(notices.text(), QStringLiteral("primero"));
        QCOMPARE(notices.color(), palette::success);
        QCOMPARE(notices.queued(), 1);

        QTRY_COMPARE(notices.text(), QStringLiteral("segundo")); // after its 100 ms
        QCOMPARE(notices.color(), palette::failure);
        QCOMPARE(notices.current()->duration, std::chrono::milliseconds(4000));
        notices.hideCurrent();
        QVERIFY(!notices.showing());
    }

    // hideCurrent brings in the queued notice at once, without waiting for the current one's
    // duration.
    void hidingTheCurrentNoticeShowsTheNext() {
        NoticeCenter notices;
        notices.show(Notice::information(QStringLiteral("a")));
        notices.show(Notice::warning(QStringLiteral("b")));
        notices.hideCurrent();
        QCOMPARE(notices.text(), QStringLiteral("b"));
        QCOMPARE(notices.color(), palette::warning);
    }

    void noticeTextReadsOnItsColour_data() {
        QTest::addColumn<QColor>("color");
        QTest::newRow("success") << Notice::success({}).color;
        QTest::newRow("failure") << Notice::failure({}).color;
        QTest::newRow("warning") << Notice::warning({}).color;
        QTest::newRow("information") << Notice::information({}).color;
    }

    // For each notice colour, the text colour the center picks must reach a contrast ratio of at
    // least 4.5 against it.
    void noticeTextReadsOnItsColour() {
        QFETCH(QColor, color);
        NoticeCenter notices;
        notices.show(Notice{.text = QStringLiteral("Aviso"), .color = color});
        QVERIFY2(palette::contrastRatio(notices.textColor(), notices.color()) >= 4.5,
                 qPrintable(notices.textColor().name() + " on " + notices.color().name()));
    }

    // Triggering the action runs its callback exactly once and hides the notice.
    void noticeActionRunsAndHides() {
        NoticeCenter notices;
        int runs = 0;
        Notice notice = Notice::information(QStringLiteral("Mesa 4 llama"));
        notice.actionLabel = QStringLiteral("VER");
        notice.action = [&runs] { ++runs; };
        notices.show(notice);
        QCOMPARE(notices.actionLabel(), QStringLiteral("VER"));
        notices.triggerAction();
        QCOMPARE(runs, 1);
        QVERIFY(!notices.showing());
    }

    void dialogAnswersAreAwaited_data() {
        QTest::addColumn<bool>("dismiss");
        QTest::newRow("answered") << false;
        QTest::newRow("dismissed") << true;
    }

    // The answer or dismissal is queued from the opened signal, so it runs inside waitFor after
    // ask() has started awaiting. A dismissal yields nullopt, and the host's open list then
    // empties.
    void dialogAnswersAreAwaited() {
        QFETCH(bool, dismiss);
        DialogHost dialogs;
        connect(&dialogs, &DialogHost::opened, this, [dismiss](DialogRequest *request) {
            QCOMPARE(request->component(),
                     QUrl(QStringLiteral("qrc:/Restaurante/ChoiceDialog.qml")));
            QCOMPARE(request->contentAs<ChoiceRequest>().title, QStringLiteral("Aviso"));
            QMetaObject::invokeMethod(
                request,
                [request, dismiss] {
                    dismiss ? request->dismiss() : request->answer(QStringLiteral("sí"));
                },
                Qt::QueuedConnection);
        });
        const std::optional<QString> answer =
            QCoro::waitFor(dialogs.ask(ChoiceRequest{.title = QStringLiteral("Aviso")}));
        QVERIFY(answer == (dismiss ? std::nullopt : std::optional(QStringLiteral("sí"))));
        QTRY_VERIFY(dialogs.openDialogs().isEmpty());
    }

    // A dialog whose QML answers another type than its family's is read as dismissed.
    void anAnswerOfAnotherTypeIsNoAnswer() {
        // The expected warning must be printed exactly once, or the test fails.
        QTest::ignoreMessage(QtWarningMsg, "Dialog answered QPointF where QString was expected");
        QVERIFY(!answerAs<QString>(QVariant(QPointF(1, 2))));
        QCOMPARE(answerAs<QString>(QVariant(QStringLiteral("L1"))).value(), QStringLiteral("L1"));
        QCOMPARE(
            answerAs<QStringList>(QVariantList{QStringLiteral("L1"), QStringLiteral("L2")}).value(),
            (QStringList{"L1", "L2"}));
    }

    void attemptShowsTheFailureOnce_data() {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("screenGoes");
        // An invalid QVariant in the result column stands for "no value".
        QTest::addColumn<QVariant>("result"); // none: invalid
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("succeeds") << false << false << QVariant(3) << QStringList();
        QTest::newRow("fails") << true << false << QVariant()
                               << QStringList{"Error al contar: Exception: sin conexión"};
        // A screen that went away shows nothing and its flow stops.
        QTest::newRow("succeeds after the screen went")
            << false << true << QVariant() << QStringList();
        QTest::newRow("fails after the screen went") << true << true << QVariant() << QStringList();
    }

    // The operation is started on a promise that is still running. When screenGoes is set,
    // replacing the stack deletes the screen before the promise settles. The returned value and
    // every notice left on the shell are then compared with the row.
    void attemptShowsTheFailureOnce() {
        QFETCH(bool, fails);
        QFETCH(bool, screenGoes);
        QFETCH(QVariant, result);
        QFETCH(QStringList, notices);
        AppShell shell{homeRouting()};
        QPointer screen = new PlainScreen(shell);
        shell.navigator()->replaceAll(screen);
        QPromise<int> promise;
        promise.start();
        auto attempted = screen->attemptOperation(promise.future());
        if (screenGoes)
            shell.navigator()->replaceAll(new PlainScreen(shell));
        // screen is null exactly when the stack was replaced.
        QTRY_VERIFY(!screen == screenGoes);
        if (fails)
            promise.setException(AppError(QStringLiteral("sin conexión")));
        else
            promise.addResult(3);
        promise.finish();
        const std::optional<int> value = QCoro::waitFor(attempted);
        QCOMPARE(value ? QVariant(*value) : QVariant(), result);
        QStringList shown;
        // The loop hides each notice in turn, so the list collects every notice the attempt left
        // behind.
        for (; shell.notices()->showing(); shell.notices()->hideCurrent())
            shown << shell.notices()->text();
        QCOMPARE(shown, notices);
    }

    void closingADialogReleasesItsWaiter() {
        DialogHost dialogs;
        DialogRequest *request = dialogs.open(MessageRequest{});
        // The close is queued, so it runs while waitFor is already waiting on nextAnswer.
        QMetaObject::invokeMethod(request, &DialogRequest::close, Qt::QueuedConnection);
        QCOMPARE(QCoro::waitFor(request->nextAnswer()), QVariant());
    }

    void pushedScreenResultIsAwaited() {
        AppShell shell{homeRouting()};
        Navigator &navigator = *shell.navigator();
        navigator.replaceAll(new PlainScreen(shell));
        auto *pushed = new PlainScreen(shell);
        // The pop is queued so that it runs inside waitFor after the push. The value given to pop
        // becomes the push's result, and the depth returns to 1.
        QMetaObject::invokeMethod(
            &navigator,
            [&navigator, pushed] {
                QCOMPARE(navigator.top(), pushed);
                navigator.pop(QStringLiteral("hecho"));
            },
            Qt::QueuedConnection);
        QCOMPARE(QCoro::waitFor(navigator.push(pushed)), QVariant(QStringLiteral("hecho")));
        QCOMPARE(navigator.depth(), 1);
    }

    // The shell going (logout of the process, a test's teardown) ends every flow still waiting
    // on a screen or a dialog: none stays suspended to leak its frame.
    void flowsWaitingOnScreensAndDialogsEndWithTheShell() {
        // log outlives the shell, so the entries written as each flow ends can be checked after
        // the block.
        QStringList log;
        {
            AppShell shell{homeRouting()};
            auto *home = new PlainScreen(shell);
            shell.navigator()->replaceAll(home);
            auto *middle = new PlainScreen(shell);
            // The flows are started but not awaited. The stack is home, middle and a third screen,
            // with one dialog open. Leaving the block destroys the shell, and each flow resumes to
            // find its screen gone.
            home->awaitPushed(middle, log);
            middle->awaitPushed(new PlainScreen(shell), log);
            middle->awaitDialog(log);
            QCOMPARE(shell.navigator()->depth(), 3);
            QCOMPARE(shell.dialogs()->openDialogs().size(), 1);
        }
        QCOMPARE(log, QStringList({QStringLiteral("screen: gone"), QStringLiteral("screen: gone"),
                                   QStringLiteral("dialog: gone"), QString()}));
    }

    // Deleting the request resolves the pending answer immediately, with an invalid QVariant.
    void aDialogDeletedWithoutClosingReleasesItsWaiter() {
        DialogHost dialogs;
        QPointer request = dialogs.open(MessageRequest{});
        auto answer = request->nextAnswer();
        delete request.data();
        QVERIFY(answer.isReady());
        QCOMPARE(QCoro::waitFor(answer), QVariant());
    }

    void replacingTheStackEndsEveryScreen() {
        AppShell shell{homeRouting()};
        Navigator &navigator = *shell.navigator();
        QSignalSpy popped(&navigator, &Navigator::popped);
        navigator.replaceAll(new PlainScreen(shell));
        auto first = navigator.push(new PlainScreen(shell));
        auto second = navigator.push(new PlainScreen(shell));
        QCOMPARE(navigator.depth(), 3);

        // popToFirst removes both pushed screens, reports the count 2 through popped, and resolves
        // both pending pushes.
        navigator.popToFirst();
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(popped.takeFirst().first().toInt(), 2);
        QTRY_VERIFY(first.isReady() && second.isReady());

        auto *home = new PlainScreen(shell);
        QPointer<Screen> old = navigator.top();
        navigator.replaceAll(home);
        QCOMPARE(navigator.top(), home);
        // The old top screen is deleted once replaceAll removes it.
        QTRY_VERIFY(!old); // deleted once it left the stack
        navigator.pop();   // the only screen is never popped
        QCOMPARE(navigator.depth(), 1);
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"

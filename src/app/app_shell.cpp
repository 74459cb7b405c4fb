#include "app/app_shell.h"

#include "app/screen.h"

#include <QPointer>

AppShell::~AppShell() {
    // From the home up: a flow of a lower screen that awaits an upper one resumes when that one
    // goes, and finds its own screen already gone. Open dialogs go after, with the members.
    QList<QPointer<Screen>> screens;
    for (Screen *screen : findChildren<Screen *>(Qt::FindDirectChildrenOnly))
        screens.append(screen);
    for (const QPointer<Screen> &screen : screens)
        delete screen.data();
}

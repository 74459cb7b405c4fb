#pragma once

#include "app/dialog_host.h"
#include "app/navigator.h"
#include "app/notice_center.h"

// What every screen reaches: the screen stack, the notices and the dialogs.
class AppShell : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the application")
    Q_PROPERTY(Navigator *navigator READ navigator CONSTANT)
    Q_PROPERTY(NoticeCenter *notices READ notices CONSTANT)
    Q_PROPERTY(DialogHost *dialogs READ dialogs CONSTANT)

public:
    explicit AppShell(QObject *parent = nullptr)
        : QObject(parent) {}
    // Deletes the screens while the navigator, notices and dialogs they use are still here.
    ~AppShell() override;

    Navigator *navigator() { return &_navigator; }
    NoticeCenter *notices() { return &_notices; }
    DialogHost *dialogs() { return &_dialogs; }

private:
    Navigator _navigator;
    NoticeCenter _notices;
    DialogHost _dialogs;
};

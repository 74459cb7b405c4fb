#pragma once

#include "app/screen.h"

// Stands in for a screen that is not built yet: a page with the screen's title, a note that it
// is coming and, when given, the data it would have been opened with. The flows that open it
// are complete; only the page they reach is missing.
class PlaceholderScreen : public Screen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by the logic")
    Q_PROPERTY(QString details READ details CONSTANT)

public:
    PlaceholderScreen(AppShell &shell, QString title, QString details = {});

    QString title() const override { return _title; }
    QUrl view() const override {
        return QUrl(QStringLiteral("qrc:/Restaurante/PlaceholderView.qml"));
    }
    QString details() const { return _details; }

private:
    QString _title;
    QString _details;
};

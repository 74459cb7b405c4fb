import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.App

ApplicationWindow {
    id: window

    required property AppShell shell
    required property RestaurantApp app

    function showScreen(screen) {
        stack.push(screen.view, {
                "screen": screen
            });
    }

    width: 1280
    height: 800
    visible: true
    title: "Restaurante"
    color: Theme.background
    font.family: Theme.fontFamily
    Material.theme: Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent

    // Mirrors the navigator's stack of screens.
    StackView {
        id: stack

        objectName: "screenStack"
        anchors.fill: parent
        // Popped views go at once: their logic object is deleted right after. The view that
        // comes back returns at once to where the push slid and faded it out.
        popEnter: Transition {
            PropertyAction {
                property: "x"
                value: 0
            }

            PropertyAction {
                property: "opacity"
                value: 1
            }
        }
        popExit: null

        // The system back key and Escape act as the top screen's back button. Inside the stack,
        // so an open dialog takes them first.
        Shortcut {
            sequences: ["Esc", "Back"]
            onActivated: window.shell.navigator.top?.back()
        }
    }

    Connections {
        function onPushed(screen) {
            window.showScreen(screen);
        }

        function onPopped(count) {
            for (let i = 0; i < count; ++i)
                stack.pop();
        }

        function onReplaced(screen) {
            stack.clear();
            window.showScreen(screen);
        }

        target: window.shell.navigator
    }

    // Dialogs asked for by the logic; each one closes itself when its request closes.
    Connections {
        function onOpened(request) {
            const component = Qt.createComponent(request.component);
            if (component.status !== Component.Ready) {
                console.warn(component.errorString());
                request.dismiss();
                return;
            }
            component.createObject(window.Overlay.overlay, {
                    "request": request
                });
        }

        target: window.shell.dialogs
    }

    BusyIndicator {
        objectName: "restoringIndicator"
        anchors.centerIn: parent
        running: window.app.restoring
        visible: running
    }

    NoticeBar {
        notices: window.shell.notices
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}

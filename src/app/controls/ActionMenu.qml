pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A screen's action menu, entries and dividers as its logic lists them. Opened under the button
// that shows it; an entry closes the menu and reports its action.
Popup {
    id: menu

    required property var entries

    signal chosen(int action)

    // Opens with its right edge under the right edge of `button`.
    function openUnder(button: Item) {
        const corner = button.mapToItem(parent, button.width, button.height);
        x = corner.x - width;
        y = corner.y;
        open();
    }

    width: 280
    padding: 0
    topPadding: Theme.spacingS
    bottomPadding: Theme.spacingS

    Column {
        Repeater {
            model: menu.entries

            delegate: Item {
                id: row

                required property menuEntry modelData
                readonly property bool divider: modelData.divider
                readonly property bool coloured: modelData.color.valid

                width: menu.width
                height: divider ? 9 : 48

                Rectangle {
                    visible: row.divider
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.grey300
                }

                ItemDelegate {
                    objectName: "menu:" + row.modelData.text
                    visible: !row.divider
                    anchors.fill: parent
                    onClicked: {
                        menu.close();
                        menu.chosen(row.modelData.action);
                    }

                    contentItem: RowLayout {
                        spacing: Theme.spacingL

                        IconLabel {
                            iconName: row.modelData.icon
                            size: Theme.iconRow
                            color: row.coloured ? row.modelData.color : Theme.grey700
                        }

                        TextLabel {
                            Layout.fillWidth: true
                            text: row.modelData.text
                            color: row.coloured ? row.modelData.color : menu.palette.text
                        }
                    }
                }
            }
        }
    }
}

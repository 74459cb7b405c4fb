pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The floor's main menu, entries and dividers as the logic lists them.
Popup {
    id: menu

    required property MesasScreen screen

    objectName: "mainMenu"
    width: 280
    padding: 0
    topPadding: Theme.spacingS
    bottomPadding: Theme.spacingS

    Column {
        Repeater {
            model: menu.screen.menuEntries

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
                        menu.screen.chooseMenuAction(row.modelData.action);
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

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The pending alerts of the floor's location, each with "Ir a Mesa" and "Descartar Alerta".
RequestDialog {
    id: dialog

    readonly property alertCenterRequest content: request.content
    // What the user does with one alert; filled in and answered by the row's buttons.
    property alertAction action

    function answerFor(mesapvn, openTable) {
        action.mesapvn = mesapvn;
        action.openTable = openTable;
        request.answer(action);
    }

    maximumWidth: 560
    width: Math.min(parent.width - 32, maximumWidth)
    title: "Centro de Alertas"

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    ListView {
        objectName: "alertList"
        width: parent.width
        implicitHeight: Math.min(contentHeight, 400)
        clip: true
        model: dialog.content.alerts

        delegate: Item {
            id: row

            required property string mesapvn
            required property string message
            required property string detected
            required property string icon
            required property color iconColor
            required property int index

            width: ListView.view.width
            height: Math.max(64, content.implicitHeight + 16)

            Rectangle {
                visible: row.index > 0
                width: parent.width
                height: 1
                color: Theme.grey300
            }

            // Narrow, the actions go under the text so both words stay whole.
            GridLayout {
                id: content

                readonly property bool narrow: row.width < 440

                anchors.fill: parent
                columns: narrow ? 2 : 3
                columnSpacing: Theme.spacingM
                rowSpacing: 0

                IconLabel {
                    iconName: row.icon
                    size: Theme.iconL
                    color: row.iconColor
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: content.narrow ? Theme.spacingS : 0
                    spacing: Theme.spacingXxs

                    TextLabel {
                        Layout.fillWidth: true
                        text: row.message
                        font.bold: true
                        wrapMode: Text.Wrap
                    }

                    TextLabel {
                        text: row.detected
                        font.pixelSize: Theme.fontCaption
                        color: Theme.grey600
                    }
                }

                // Words, not only icons: a touch screen has no hover to show a tooltip.
                RowLayout {
                    Layout.columnSpan: content.narrow ? 2 : 1
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    spacing: 0

                    Button {
                        objectName: "irAMesa:" + row.mesapvn
                        text: "Ir a Mesa"
                        flat: true
                        onClicked: dialog.answerFor(row.mesapvn, true)
                    }

                    Button {
                        objectName: "descartar:" + row.mesapvn
                        text: "Descartar"
                        flat: true
                        Material.foreground: Theme.success
                        onClicked: dialog.answerFor(row.mesapvn, false)
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "alertCenterClose"
            text: "Cerrar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

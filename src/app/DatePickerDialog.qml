pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// A month calendar to choose one day between the request's first and last days; it answers the
// day as "yyyy-MM-dd". The arrows step through the months that hold a day of that range; days
// outside it cannot be chosen.
RequestDialog {
    id: dialog

    readonly property dateRequest content: request.content
    // Days as numbers yyyymmdd, months as year × 12 + month (0-based), so comparisons need no
    // time zone.
    readonly property int firstDay: dayNumber(content.first)
    readonly property int lastDay: dayNumber(content.last)
    readonly property int initialDay: dayNumber(content.initial)
    property int year: Math.floor(initialDay / 10000)
    property int month: Math.floor(initialDay / 100) % 100 - 1
    readonly property int shownMonth: year * 12 + month
    readonly property list<string> monthNames: ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"]

    function dayNumber(text: string): int {
        const parts = text.split("-");
        return Number(parts[0]) * 10000 + Number(parts[1]) * 100 + Number(parts[2]);
    }

    function monthOf(day: int): int {
        return Math.floor(day / 10000) * 12 + Math.floor(day / 100) % 100 - 1;
    }

    function step(months: int) {
        const index = shownMonth + months;
        year = Math.floor(index / 12);
        month = index % 12;
    }

    function pad(value: int): string {
        return (value < 10 ? "0" : "") + value;
    }

    maximumWidth: 360
    title: "Seleccionar fecha"

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingS

        RowLayout {
            Layout.fillWidth: true

            IconButton {
                objectName: "previousMonth"
                iconName: "chevron_left"
                enabled: dialog.shownMonth > dialog.monthOf(dialog.firstDay)
                onClicked: dialog.step(-1)
            }

            TextLabel {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.monthNames[dialog.month] + " " + dialog.year
                font.bold: true
            }

            IconButton {
                objectName: "nextMonth"
                iconName: "chevron_right"
                enabled: dialog.shownMonth < dialog.monthOf(dialog.lastDay)
                onClicked: dialog.step(1)
            }
        }

        Grid {
            id: days

            readonly property real cellWidth: width / 7
            // Weeks start on Monday: the blank cells before the 1st.
            readonly property int lead: (new Date(dialog.year, dialog.month, 1).getDay() + 6) % 7
            readonly property int length: new Date(dialog.year, dialog.month + 1, 0).getDate()
            readonly property int todayNumber: {
                const now = new Date();
                return now.getFullYear() * 10000 + (now.getMonth() + 1) * 100 + now.getDate();
            }

            objectName: "monthGrid"
            Layout.fillWidth: true
            columns: 7

            Repeater {
                model: ["L", "M", "X", "J", "V", "S", "D"]

                delegate: TextLabel {
                    required property string modelData

                    width: days.cellWidth
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: Theme.grey600
                    font.pixelSize: Theme.fontCaption
                }
            }

            Repeater {
                model: 42

                delegate: Item {
                    id: cell

                    required property int index
                    readonly property int day: index - days.lead + 1
                    readonly property bool inMonth: day >= 1 && day <= days.length
                    readonly property int number: dialog.year * 10000 + (dialog.month + 1) * 100 + day
                    readonly property bool allowed: inMonth && number >= dialog.firstDay && number <= dialog.lastDay
                    readonly property bool chosen: inMonth && number === dialog.initialDay
                    readonly property bool today: inMonth && number === days.todayNumber

                    objectName: inMonth ? "day:" + day : ""
                    visible: index < 35 || days.lead + days.length > 35
                    width: days.cellWidth
                    height: Theme.touchTarget - Theme.spacingS

                    Rectangle {
                        anchors.centerIn: parent
                        width: Math.min(parent.width, parent.height)
                        height: width
                        radius: width / 2
                        visible: cell.chosen
                        color: Theme.primary
                    }

                    TextLabel {
                        anchors.centerIn: parent
                        visible: cell.inMonth
                        text: cell.day
                        color: cell.chosen ? "white" : !cell.allowed ? Theme.grey400 : cell.today ? Theme.primary : Qt.rgba(0, 0, 0, 0.87)
                        font.bold: cell.today
                    }

                    MouseArea {
                        anchors.fill: parent
                        enabled: cell.allowed
                        onClicked: dialog.request.answer(dialog.year + "-" + dialog.pad(dialog.month + 1) + "-" + dialog.pad(cell.day))
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "dateCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

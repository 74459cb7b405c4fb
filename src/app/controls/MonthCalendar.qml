pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Restaurante

// A month of days, weeks from Monday, under the month's name and its arrows. Days are texts
// "yyyy-MM-dd" (built from the local calendar date, never through UTC); only the days between
// `firstDay` and `lastDay` can be tapped, and the arrows reach only the months that hold one of
// them. Whoever uses it owns the month shown: it answers the arrows by changing `year` and
// `month`. With `outsideDays` the grid also shows, and lets tap, the days of the neighbouring
// months that fill its first and last weeks.
ColumnLayout {
    id: calendar

    property int year
    // 0 to 11.
    property int month
    property string firstDay
    property string lastDay
    property string selectedDay
    property bool outsideDays: false
    // The days that carry a mark, "yyyy-MM-dd" texts.
    property var marks: []
    readonly property int shownMonth: year * 12 + month
    readonly property list<string> monthNames: ["Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre"]

    signal stepRequested(int months)
    signal dayTapped(string day)

    // Days as numbers yyyymmdd, so comparisons need no time zone.
    function dayNumber(text: string): int {
        const parts = text.split("-");
        return Number(parts[0]) * 10000 + Number(parts[1]) * 100 + Number(parts[2]);
    }

    function monthOf(day: int): int {
        return Math.floor(day / 10000) * 12 + Math.floor(day / 100) % 100 - 1;
    }

    function pad(value: int): string {
        return (value < 10 ? "0" : "") + value;
    }

    spacing: Theme.spacingS

    RowLayout {
        Layout.fillWidth: true

        IconButton {
            objectName: "previousMonth"
            iconName: "chevron_left"
            enabled: calendar.shownMonth > calendar.monthOf(calendar.dayNumber(calendar.firstDay))
            onClicked: calendar.stepRequested(-1)
        }

        TextLabel {
            objectName: "monthTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: calendar.monthNames[calendar.month] + " " + calendar.year
            font.bold: true
        }

        IconButton {
            objectName: "nextMonth"
            iconName: "chevron_right"
            enabled: calendar.shownMonth < calendar.monthOf(calendar.dayNumber(calendar.lastDay))
            onClicked: calendar.stepRequested(1)
        }
    }

    Grid {
        id: days

        readonly property real cellWidth: width / 7
        // Weeks start on Monday: the cells before the 1st.
        readonly property int lead: (new Date(calendar.year, calendar.month, 1).getDay() + 6) % 7
        readonly property int length: new Date(calendar.year, calendar.month + 1, 0).getDate()
        readonly property int firstNumber: calendar.dayNumber(calendar.firstDay)
        readonly property int lastNumber: calendar.dayNumber(calendar.lastDay)
        readonly property int selectedNumber: calendar.selectedDay === "" ? 0 : calendar.dayNumber(calendar.selectedDay)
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
                // The local calendar date of the cell: JavaScript carries a day past the month's
                // end, or before its 1st, into the neighbouring month.
                readonly property var date: new Date(calendar.year, calendar.month, index - days.lead + 1)
                readonly property int day: date.getDate()
                readonly property bool inMonth: index >= days.lead && index < days.lead + days.length
                readonly property bool drawn: inMonth || calendar.outsideDays
                readonly property string iso: date.getFullYear() + "-" + calendar.pad(date.getMonth() + 1) + "-" + calendar.pad(day)
                readonly property int number: date.getFullYear() * 10000 + (date.getMonth() + 1) * 100 + day
                readonly property bool allowed: drawn && number >= days.firstNumber && number <= days.lastNumber
                readonly property bool chosen: drawn && number === days.selectedNumber
                readonly property bool today: drawn && number === days.todayNumber
                readonly property bool marked: drawn && calendar.marks.indexOf(iso) >= 0

                objectName: !drawn ? "" : inMonth ? "day:" + day : "otherDay:" + iso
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
                    visible: cell.drawn
                    text: cell.day
                    color: cell.chosen ? "white" : !cell.allowed || !cell.inMonth ? Theme.grey400 : cell.today ? Theme.primary : Qt.rgba(0, 0, 0, 0.87)
                    font.bold: cell.today
                }

                Rectangle {
                    objectName: "dayMark"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Theme.spacingXxs
                    width: Theme.spacingXs + Theme.spacingXxs
                    height: width
                    radius: width / 2
                    visible: cell.marked
                    color: cell.chosen ? Theme.accent : Theme.primary
                }

                MouseArea {
                    anchors.fill: parent
                    enabled: cell.allowed
                    onClicked: calendar.dayTapped(cell.iso)
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Restaurante

// A month calendar to choose one day between the request's first and last days; it answers the
// day as "yyyy-MM-dd". The arrows step through the months that hold a day of that range; days
// outside it cannot be chosen.
RequestDialog {
    id: dialog

    readonly property dateRequest content: request.content
    property int year: Number(content.initial.split("-")[0])
    property int month: Number(content.initial.split("-")[1]) - 1

    maximumWidth: 360
    title: "Seleccionar fecha"

    MonthCalendar {
        width: parent.width
        year: dialog.year
        month: dialog.month
        firstDay: dialog.content.first
        lastDay: dialog.content.last
        selectedDay: dialog.content.initial
        onStepRequested: months => {
            const index = dialog.year * 12 + dialog.month + months;
            dialog.year = Math.floor(index / 12);
            dialog.month = index % 12;
        }
        onDayTapped: day => dialog.request.answer(day)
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

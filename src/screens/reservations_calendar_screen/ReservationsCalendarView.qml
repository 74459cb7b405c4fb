pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.ReservationsCalendar

// The reservations calendar: the month grid with a mark on each day that has reservations and,
// under it, one card per reservation of the selected day. A month that could not be read says
// so under the grid; when the very first month could not be read, the error panel takes the
// page.
AppPage {
    id: page

    required property ReservationsCalendarScreen screen

    titleText: screen.title
    showBack: true
    backEnabled: screen.canGoBack
    onBackClicked: screen.back()

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, Theme.readableWidth + 2 * Theme.spacingXl)
        spacing: Theme.spacingS
        visible: page.screen.loadState !== LoadState.Failed

        MonthCalendar {
            objectName: "reservationsCalendar"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingS
            Layout.rightMargin: Theme.spacingS
            Layout.topMargin: Theme.spacingS
            year: Number(page.screen.focusedDay.split("-")[0])
            month: Number(page.screen.focusedDay.split("-")[1]) - 1
            firstDay: page.screen.firstDay
            lastDay: page.screen.lastDay
            selectedDay: page.screen.selectedDay
            outsideDays: true
            marks: page.screen.markedDays
            onStepRequested: months => page.screen.moveMonth(months)
            onDayTapped: day => page.screen.selectDay(day)
        }

        RowLayout {
            objectName: "monthUnread"
            visible: page.screen.monthUnread
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingM

            IconLabel {
                iconName: "cloud_off"
                size: Theme.iconSm
                color: Theme.failure
            }

            TextLabel {
                Layout.fillWidth: true
                text: "No se pudieron cargar las reservas de este mes."
                color: Theme.failure
                wrapMode: Text.Wrap
            }

            Button {
                objectName: "monthRetry"
                text: "Reintentar"
                flat: true
                onClicked: page.screen.retry()
            }
        }

        ListView {
            objectName: "reservationList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.screen.reservations
            visible: page.screen.loadState === LoadState.Ready

            delegate: Rectangle {
                id: card

                required property reservationCard modelData
                required property int index

                objectName: "reservation:" + index
                x: Theme.spacingM
                width: ListView.view.width - 2 * Theme.spacingM
                height: row.implicitHeight + 2 * Theme.spacingM + 2 * Theme.spacingXs
                color: "transparent"

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: Theme.spacingXs
                    anchors.bottomMargin: Theme.spacingXs
                    radius: Theme.spacingXs
                    color: "white"
                    border.color: Theme.grey200
                }

                RowLayout {
                    id: row

                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: Theme.spacingL
                    anchors.rightMargin: Theme.spacingL
                    spacing: Theme.spacingL

                    Rectangle {
                        Layout.preferredWidth: Theme.touchTarget - Theme.spacingS
                        Layout.preferredHeight: Theme.touchTarget - Theme.spacingS
                        radius: width / 2
                        color: Theme.primary

                        IconLabel {
                            anchors.centerIn: parent
                            iconName: "bookmark"
                            color: "white"
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingXxs

                        TextLabel {
                            objectName: "reservationTitle"
                            Layout.fillWidth: true
                            text: card.modelData.title
                            font.pixelSize: Theme.fontSubtitle
                            elide: Text.ElideRight
                        }

                        TextLabel {
                            objectName: "reservationSubtitle"
                            Layout.fillWidth: true
                            text: card.modelData.subtitle
                            color: Theme.grey600
                            wrapMode: Text.Wrap
                        }
                    }

                    TextLabel {
                        objectName: "reservationTime"
                        text: card.modelData.hora
                        font.bold: true
                    }
                }
            }
        }

        // The first month's placeholders: cards still being read.
        Column {
            visible: page.screen.loadState === LoadState.Loading
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: Theme.spacingM
            Layout.rightMargin: Theme.spacingM
            spacing: Theme.spacingS

            Repeater {
                model: 3

                delegate: Shimmer {
                    width: parent.width
                    height: Theme.touchTarget + Theme.spacingL
                    radius: Theme.spacingXs
                }
            }
        }
    }

    LoadStateLayer {
        anchors.fill: parent
        visible: page.screen.loadState === LoadState.Failed
        loadState: page.screen.loadState
        errorIconName: "cloud_off"
        errorIconColor: Theme.failure
        errorTitle: "No se pudieron cargar las reservas"
        errorMessage: page.screen.failureText
        retryText: "Reintentar"
        onRetry: page.screen.retry()
    }
}

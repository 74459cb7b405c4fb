import QtQuick
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// One table of the floor grid: its state as icon, label and status dot, its code and one
// detail block. The dot of an active table pulses with the shared clock; when the table stops
// being active the dot stays where it was.
Item {
    id: cardItem

    required property mesaCard card
    // Whether the dot follows the clock, and where it stopped when it does not.
    property bool pulsing: false
    property real stoppedAt: 0
    readonly property real pulse: pulsing ? PulseClock.value : stoppedAt

    signal tapped

    function followClock() {
        if (card.active === pulsing)
            return;
        if (card.active) {
            PulseClock.users += 1;
        } else {
            stoppedAt = PulseClock.value;
            PulseClock.users -= 1;
        }
        pulsing = card.active;
    }

    objectName: "mesaCard:" + card.mesapvn
    onCardChanged: followClock()
    Component.onCompleted: followClock()
    Component.onDestruction: {
        if (pulsing)
            PulseClock.users -= 1;
    }

    // Elevation: a soft shadow under the card.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: Theme.radiusM
        color: Qt.rgba(0, 0, 0, 0.08)
    }

    Rectangle {
        id: body

        anchors.fill: parent
        radius: Theme.radiusM
        color: "white"
        border.width: 1.5
        border.color: Qt.rgba(cardItem.card.color.r, cardItem.card.color.g, cardItem.card.color.b, 0.7)
        clip: true

        // What does not fit in the square is cut off at the card's edge.
        Column {
            x: Theme.spacingM
            y: Theme.spacingM
            width: parent.width - 2 * Theme.spacingM

            RowLayout {
                width: parent.width
                spacing: Theme.spacingXs

                IconLabel {
                    objectName: "stateIcon"
                    iconName: cardItem.card.icon
                    size: Theme.iconL
                    color: cardItem.card.color
                }

                IconLabel {
                    objectName: "linkedMainIcon"
                    visible: cardItem.card.linkedTables !== ""
                    iconName: "link"
                    size: Theme.iconS
                    color: Theme.grey600
                }

                // Which tables this one holds, so nobody looks for them on the floor.
                TextLabel {
                    objectName: "linkedTables"
                    visible: cardItem.card.linkedTables !== ""
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: cardItem.card.linkedTables
                    font.pixelSize: Theme.fontCaption
                    font.bold: true
                    color: Theme.grey600
                    elide: Text.ElideRight
                }

                IconLabel {
                    objectName: "linkedIcon"
                    visible: cardItem.card.linked
                    iconName: "link"
                    size: Theme.iconS
                    color: Theme.grey600
                }

                IconLabel {
                    objectName: "draftIcon"
                    visible: cardItem.card.hasDraft
                    iconName: "edit_note"
                    size: Theme.iconMark
                    color: Theme.grey600
                }

                Item {
                    Layout.fillWidth: true
                }

                // The status dot with its glow.
                Item {
                    objectName: "statusDot"
                    visible: cardItem.card.showDot
                    Layout.preferredWidth: 12
                    Layout.preferredHeight: 12
                    Layout.rightMargin: Theme.spacingXs
                    opacity: 0.6 + 0.4 * cardItem.pulse

                    Rectangle {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        radius: width / 2
                        color: Qt.rgba(cardItem.card.color.r, cardItem.card.color.g, cardItem.card.color.b, 0.12)
                    }

                    Rectangle {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        radius: width / 2
                        color: Qt.rgba(cardItem.card.color.r, cardItem.card.color.g, cardItem.card.color.b, 0.3)
                    }

                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: cardItem.card.color
                    }
                }
            }

            Item {
                width: 1
                height: Theme.spacingS
            }

            TextLabel {
                objectName: "stateLabel"
                width: parent.width
                text: cardItem.card.label
                font.pixelSize: Theme.fontCaption
                font.bold: true
                font.letterSpacing: 0.5
                color: Theme.grey600
                elide: Text.ElideRight
            }

            TextLabel {
                objectName: "mesaCode"
                width: parent.width
                text: cardItem.card.mesapvn
                font.pixelSize: Theme.fontHeadline
                font.bold: true
                color: Qt.rgba(0, 0, 0, 0.87 * 0.9)
                elide: Text.ElideRight
            }

            Item {
                width: 1
                height: Theme.spacingS
            }

            Column {
                objectName: "reservationDetail"
                width: parent.width
                visible: cardItem.card.detail === "reservation"
                spacing: Theme.spacingXxs

                InfoRow {
                    width: parent.width
                    icon: "person"
                    text: cardItem.card.detailLines[0] ?? ""
                }

                InfoRow {
                    width: parent.width
                    icon: "group"
                    text: cardItem.card.detailLines[1] ?? ""
                }

                InfoRow {
                    width: parent.width
                    icon: "calendar_today"
                    text: cardItem.card.detailLines[2] ?? ""
                }
            }

            InfoRow {
                objectName: "customerDetail"
                width: parent.width
                visible: cardItem.card.detail === "customer"
                icon: "person_outline"
                text: cardItem.card.detailLines[0] ?? ""
            }

            RowLayout {
                objectName: "waiterDetail"
                width: parent.width
                visible: cardItem.card.detail === "waiter"
                spacing: Theme.spacingXs

                IconLabel {
                    iconName: "person_outline"
                    size: Theme.iconXs
                    color: Theme.grey500
                }

                TextLabel {
                    objectName: "waiterName"
                    Layout.fillWidth: true
                    text: cardItem.card.detailLines[0] ?? ""
                    font.pixelSize: Theme.fontCaption
                    color: Theme.grey600
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }

        // The press highlight, within the rounded shape.
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusM
            color: "black"
            opacity: tap.pressed ? 0.08 : 0
        }
    }

    MouseArea {
        id: tap

        anchors.fill: parent
        onClicked: cardItem.tapped()
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import Restaurante
import Restaurante.FeriaTools

// The rows of a fair tool dialog, with thin lines between them, or why there are none.
Item {
    id: list

    required property FeriaTableModel rows
    property string emptyIcon
    property string emptyText
    property alias delegate: view.delegate

    implicitHeight: list.rows.count === 0 ? empty.implicitHeight : Math.min(view.contentHeight, Theme.readableWidth)

    EmptyState {
        id: empty

        objectName: "feriaTablesEmpty"
        anchors.fill: parent
        implicitHeight: Theme.iconXl * 3
        visible: list.rows.count === 0
        iconName: list.emptyIcon
        text: list.emptyText
    }

    ListView {
        id: view

        objectName: "feriaTables"
        anchors.fill: parent
        visible: list.rows.count > 0
        clip: true
        model: list.rows
    }
}

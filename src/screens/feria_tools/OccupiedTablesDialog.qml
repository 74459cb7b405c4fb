pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Restaurante
import Restaurante.FeriaTools

// "Mesas de Feria Ocupadas": each occupied fair table with its guest and "Liberar Mesa". It
// stays open; a freed table leaves the list.
RequestDialog {
    id: dialog

    readonly property occupiedTablesRequest content: request.content
    property feriaTableAction asked

    maximumWidth: 480
    title: "Mesas de Feria Ocupadas"

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    FeriaTableList {
        width: dialog.availableWidth
        rows: dialog.content.rows
        emptyIcon: "table_restaurant"
        emptyText: "No hay mesas ocupadas."

        delegate: FeriaTableRow {
            id: row

            required property string mesapvn
            required property string nombre
            required property bool busy
            required property int index

            width: ListView.view.width
            first: index === 0
            iconName: "table_restaurant"
            iconColor: Theme.failure
            title: mesapvn
            subtitle: nombre

            IconButton {
                objectName: "liberar:" + row.mesapvn
                iconName: "delete"
                tooltip: "Liberar Mesa"
                enabled: !row.busy
                Material.foreground: Theme.failure
                onClicked: {
                    dialog.asked.action = FeriaTableModel.Liberar;
                    dialog.asked.mesapvn = row.mesapvn;
                    dialog.request.answer(dialog.asked);
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "occupiedClose"
            text: "Cerrar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

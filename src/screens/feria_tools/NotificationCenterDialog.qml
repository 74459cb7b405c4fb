pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.FeriaTools

// "Notificar Clientes de Feria": the customers waiting for an order, each with "Marcar
// Entregado" and "Notificar por WhatsApp". It stays open; its rows change in place.
RequestDialog {
    id: dialog

    readonly property notificationCenterRequest content: request.content
    // What the user asks of a row; filled in and answered by the row's buttons.
    property feriaTableAction asked

    function act(action: int, mesapvn: string, nombre: string, telefono: string) {
        asked.action = action;
        asked.mesapvn = mesapvn;
        asked.nombre = nombre;
        asked.telefono = telefono;
        request.answer(asked);
    }

    maximumWidth: 560
    title: "Notificar Clientes de Feria"

    background: Rectangle {
        radius: Theme.radiusM
        color: "white"
    }

    ColumnLayout {
        width: dialog.availableWidth
        spacing: Theme.spacingS

        TextLabel {
            objectName: "centerProblem"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.content.rows.problem
            color: Theme.failure
            wrapMode: Text.Wrap
        }

        FeriaTableList {
            Layout.fillWidth: true
            rows: dialog.content.rows
            emptyIcon: "person"
            emptyText: "No hay clientes en espera."

            delegate: FeriaTableRow {
                id: row

                required property string mesapvn
                required property string nombre
                required property string telefono
                required property bool sending
                required property bool busy
                required property int index

                width: ListView.view.width
                first: index === 0
                iconName: "person"
                title: nombre
                subtitle: mesapvn

                IconButton {
                    objectName: "entregar:" + row.mesapvn
                    iconName: "check_circle"
                    tooltip: "Marcar Entregado"
                    enabled: !row.busy
                    Material.foreground: Theme.success
                    onClicked: dialog.act(FeriaTableModel.Entregar, row.mesapvn, row.nombre, row.telefono)
                }

                IconButton {
                    objectName: "notificar:" + row.mesapvn
                    iconName: row.sending ? "" : "send"
                    tooltip: "Notificar por WhatsApp"
                    enabled: !row.sending
                    Material.foreground: Theme.blueAccent
                    onClicked: dialog.act(FeriaTableModel.Notificar, row.mesapvn, row.nombre, row.telefono)

                    BusyIndicator {
                        objectName: "enviando:" + row.mesapvn
                        anchors.centerIn: parent
                        width: Theme.iconM
                        height: Theme.iconM
                        visible: row.sending
                        running: visible
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        IconButton {
            objectName: "centerReload"
            iconName: "refresh"
            tooltip: "Recargar Lista"
            enabled: !dialog.content.rows.reloading
            onClicked: dialog.act(FeriaTableModel.Recargar, "", "", "")
        }

        Button {
            objectName: "centerClose"
            text: "Cerrar"
            flat: true
            onClicked: dialog.request.dismiss()
        }
    }
}

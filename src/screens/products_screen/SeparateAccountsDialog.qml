pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante

// The names of the diners who get an account of their own, one row each. "Crear Cuentas" hands
// every row to the logic, which keeps the dialog open while no name is given. Only its buttons
// close it.
RequestDialog {
    id: dialog

    function names() {
        const typed = [];
        for (let i = 0; i < rows.count; ++i)
            typed.push(rows.get(i).name);
        return typed;
    }

    closePolicy: Popup.NoAutoClose
    title: "Separar Cuentas"
    height: Math.min(implicitHeight, parent.height - 48)

    ListModel {
        id: rows

        ListElement {
            name: ""
        }
    }

    Flickable {
        anchors.fill: parent
        implicitHeight: column.implicitHeight
        contentHeight: column.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column

            width: parent.width
            spacing: Theme.spacingS

            TextLabel {
                Layout.fillWidth: true
                text: "Introduce los nombres de las personas."
                wrapMode: Text.Wrap
            }

            Repeater {
                model: rows

                delegate: RowLayout {
                    id: row

                    required property string name
                    required property int index

                    Layout.fillWidth: true
                    spacing: Theme.spacingXs

                    TextField {
                        id: field

                        objectName: "nameField" + (row.index + 1)
                        Layout.fillWidth: true
                        placeholderText: "Nombre " + (row.index + 1)
                        text: row.name
                        onTextEdited: rows.setProperty(row.index, "name", text)
                        // The newest row takes the focus.
                        Component.onCompleted: forceActiveFocus()
                    }

                    IconButton {
                        objectName: "removeName" + (row.index + 1)
                        visible: rows.count > 1
                        iconName: "remove_circle_outline"
                        Material.foreground: Theme.failure
                        onClicked: rows.remove(row.index)
                    }
                }
            }

            Button {
                objectName: "addPerson"
                text: "Añadir Persona"
                flat: true
                onClicked: rows.append({
                        "name": ""
                    })
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "accountsCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "accountsCreate"
            text: "Crear Cuentas"
            flat: true
            onClicked: dialog.request.answer(dialog.names())
        }
    }
}

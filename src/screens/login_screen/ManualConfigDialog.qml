import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// The database connection settings. A tap outside closes it like "Cancelar".
Dialog {
    id: dialog

    required property DialogRequest request
    readonly property var fields: request.properties

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 460)
    height: Math.min(parent.height - 48, implicitHeight)
    modal: true
    title: "Configuración Manual"
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 4

            Label {
                text: "Host"
            }

            TextField {
                id: host

                objectName: "hostField"
                Layout.fillWidth: true
                text: dialog.fields.host
            }

            Label {
                text: "Puerto"
            }

            TextField {
                id: port

                objectName: "portField"
                Layout.fillWidth: true
                text: dialog.fields.port
                inputMethodHints: Qt.ImhDigitsOnly
            }

            Label {
                text: "Usuario"
            }

            TextField {
                id: user

                objectName: "userField"
                Layout.fillWidth: true
                text: dialog.fields.user
            }

            Label {
                text: "Contraseña"
            }

            TextField {
                id: password

                objectName: "passwordField"
                Layout.fillWidth: true
                text: dialog.fields.password
                echoMode: TextInput.Password
            }

            Label {
                text: "Base de Datos"
            }

            TextField {
                id: database

                objectName: "databaseField"
                Layout.fillWidth: true
                text: dialog.fields.database
            }

            Label {
                Layout.topMargin: 8
                text: "Serie Comanda (ej: CM, A, B)"
            }

            TextField {
                id: serie

                objectName: "serieField"
                Layout.fillWidth: true
                text: dialog.fields.serie
            }

            Label {
                text: "Prefijo para los números de comanda."
                font.pixelSize: 12
                opacity: 0.7
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "configDialogCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.close()
        }

        Button {
            objectName: "configDialogSave"
            text: "Guardar"
            flat: true
            onClicked: dialog.request.answer({
                    "host": host.text,
                    "port": port.text,
                    "user": user.text,
                    "password": password.text,
                    "database": database.text,
                    "serie": serie.text
                })
        }
    }
}

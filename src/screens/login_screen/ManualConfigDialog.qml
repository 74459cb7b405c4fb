import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Login

// The database connection settings. Only its buttons close it: a stray tap outside must not
// throw away what was typed.
RequestDialog {
    id: dialog

    readonly property manualConfigRequest content: request.content
    property connectionFields typed

    maximumWidth: 460
    closePolicy: Popup.NoAutoClose
    height: Math.min(parent.height - 48, implicitHeight)
    title: "Configuración Manual"

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: Theme.spacingXs

            TextLabel {
                text: "Host"
            }

            TextField {
                id: host

                objectName: "hostField"
                Layout.fillWidth: true
                text: dialog.content.current.host
                placeholderText: "ej: 10.0.0.5 o 10.0.0.5, 10.0.0.6:3307"
            }

            TextLabel {
                Layout.fillWidth: true
                text: "Uno o varios servidores separados por comas, cada uno con \":puerto\" opcional (si no, el de Puerto); se prueban en orden."
                wrapMode: Text.Wrap
                font.pixelSize: Theme.fontCaption
                opacity: 0.7
            }

            TextLabel {
                text: "Puerto"
            }

            TextField {
                id: port

                objectName: "portField"
                Layout.fillWidth: true
                text: dialog.content.current.port
                inputMethodHints: Qt.ImhDigitsOnly
            }

            TextLabel {
                text: "Usuario"
            }

            TextField {
                id: user

                objectName: "userField"
                Layout.fillWidth: true
                text: dialog.content.current.user
            }

            TextLabel {
                text: "Contraseña"
            }

            TextField {
                id: password

                objectName: "passwordField"
                Layout.fillWidth: true
                text: dialog.content.current.password
                echoMode: TextInput.Password
            }

            TextLabel {
                text: "Base de Datos"
            }

            TextField {
                id: database

                objectName: "databaseField"
                Layout.fillWidth: true
                text: dialog.content.current.database
            }

            TextLabel {
                Layout.topMargin: Theme.spacingS
                text: "Serie Comanda (ej: CM, A, B)"
            }

            TextField {
                id: serie

                objectName: "serieField"
                Layout.fillWidth: true
                text: dialog.content.current.serie
            }

            TextLabel {
                text: "Prefijo para los números de comanda."
                font.pixelSize: Theme.fontCaption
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
            onClicked: {
                dialog.typed.host = host.text;
                dialog.typed.port = port.text;
                dialog.typed.user = user.text;
                dialog.typed.password = password.text;
                dialog.typed.database = database.text;
                dialog.typed.serie = serie.text;
                dialog.request.answer(dialog.typed);
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante

// The staff member's own name, working location and phone. Stays open until saving succeeds.
Dialog {
    id: dialog

    required property DialogRequest request
    readonly property var props: request.properties

    anchors.centerIn: parent
    width: Math.min(parent.width - 48, 440)
    modal: true
    title: "Editar Mi Perfil"
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            dialog.destroy();
        }

        target: dialog.request
    }

    component FieldIcon: Label {
        font.family: Theme.iconFontFamily
        font.pixelSize: 24
        color: Theme.grey600
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: 12
    }

    component Caption: Label {
        font.pixelSize: 12
        color: Theme.grey600
    }

    ColumnLayout {
        width: parent.width
        spacing: 24

        RowLayout {
            spacing: 12

            FieldIcon {
                text: "person"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Caption {
                    text: "Nombre Completo"
                }

                TextField {
                    id: nombre

                    objectName: "profileName"
                    Layout.fillWidth: true
                    text: dialog.props.nombre
                }
            }
        }

        RowLayout {
            spacing: 12

            FieldIcon {
                text: "location_on"
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Caption {
                    text: "Ubicación / Área de Trabajo"
                }

                ComboBox {
                    id: ubicacion

                    objectName: "profileUbicacion"
                    Layout.fillWidth: true
                    model: dialog.props.ubicaciones
                    currentIndex: dialog.props.ubicaciones.indexOf(dialog.props.ubicacion)
                }
            }
        }

        RowLayout {
            spacing: 12

            FieldIcon {
                text: "phone"
                Layout.bottomMargin: 28
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0

                Caption {
                    text: "Teléfono"
                }

                TextField {
                    id: telefono

                    objectName: "profilePhone"
                    Layout.fillWidth: true
                    text: dialog.props.telefono
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                }

                Caption {
                    text: "Incluir código de país (ej. +58412...)"
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "profileCancel"
            text: "Cancelar"
            flat: true
            onClicked: dialog.request.dismiss()
        }

        Button {
            objectName: "profileSave"
            text: "Guardar Cambios"
            flat: true
            onClicked: dialog.request.answer({
                    "nombre": nombre.text,
                    "ubicacion": ubicacion.currentText,
                    "telefono": telefono.text
                })
        }
    }
}

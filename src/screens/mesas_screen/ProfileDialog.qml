import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Restaurante
import Restaurante.Mesas

// The staff member's own name, working location and phone. Stays open until saving succeeds.
RequestDialog {
    id: dialog

    readonly property profileRequest content: request.content
    property profileAnswer edited

    maximumWidth: 440
    title: "Editar Mi Perfil"

    component FieldIcon: IconLabel {
        size: Theme.iconM
        color: Theme.grey600
        Layout.alignment: Qt.AlignBottom
        Layout.bottomMargin: Theme.spacingM
    }

    component Caption: TextLabel {
        font.pixelSize: Theme.fontCaption
        color: Theme.grey600
    }

    ColumnLayout {
        width: parent.width
        spacing: Theme.spacingXl

        RowLayout {
            spacing: Theme.spacingM

            FieldIcon {
                iconName: "person"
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
                    text: dialog.content.current.nombre
                }
            }
        }

        RowLayout {
            spacing: Theme.spacingM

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
                    model: dialog.content.ubicaciones
                    currentIndex: dialog.content.currentIndex
                }
            }
        }

        RowLayout {
            spacing: Theme.spacingM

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
                    text: dialog.content.current.telefono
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
            onClicked: {
                dialog.edited.nombre = nombre.text;
                dialog.edited.ubicacion = ubicacion.currentText;
                dialog.edited.telefono = telefono.text;
                dialog.request.answer(dialog.edited);
            }
        }
    }
}

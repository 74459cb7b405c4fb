pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Restaurante
import Restaurante.ClientEditor

// Assigning a customer to a sale: search the ERP's customers, pick one or type a new one, and
// "Guardar Cliente". It rises from the bottom of the window and scrolls when the keyboard or a
// small screen leaves it too little room.
BottomSheet {
    id: sheet

    required property DialogRequest request
    readonly property clientEditorRequest content: request.content
    readonly property ClientEditor editor: content.editor

    objectName: "clientEditorSheet"
    Component.onCompleted: open()
    onClosed: request.dismiss()

    Connections {
        function onClosed() {
            sheet.close();
            sheet.destroy();
        }

        target: sheet.request
    }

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

    Flickable {
        id: scroll

        anchors.fill: parent
        implicitHeight: form.implicitHeight + 2 * Theme.spacingL
        contentHeight: implicitHeight
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
        }

        ColumnLayout {
            id: form

            x: (scroll.width - width) / 2
            y: Theme.spacingL
            width: Math.min(scroll.width - 2 * Theme.spacingL, Theme.readableWidth + 2 * Theme.touchTarget)
            spacing: Theme.spacingM

            TextLabel {
                text: "Asignar Cliente"
                font.pixelSize: Theme.fontTitleLarge
                font.bold: true
            }

            TextField {
                id: searchField

                objectName: "clientSearchField"
                Layout.fillWidth: true
                placeholderText: "Buscar por Nombre, C.I. o Tel."
                leftPadding: Theme.iconM + Theme.spacingS
                rightPadding: Theme.iconM + Theme.spacingS
                text: sheet.editor.searchText
                onTextChanged: sheet.editor.searchText = text

                IconLabel {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: "search"
                    color: Theme.grey600
                }

                BusyIndicator {
                    objectName: "clientSearching"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: Theme.iconM
                    height: Theme.iconM
                    visible: sheet.editor.searching
                    running: visible
                }
            }

            ListView {
                objectName: "clientResults"
                Layout.fillWidth: true
                // Three rows at most; the list scrolls.
                Layout.preferredHeight: Math.min(contentHeight, 3 * Theme.touchTarget)
                visible: count > 0
                clip: true
                model: sheet.editor.results

                delegate: ItemDelegate {
                    id: row

                    required property clienteOption modelData

                    objectName: "client:" + modelData.nomcli
                    width: ListView.view.width
                    onClicked: {
                        searchField.focus = false;
                        sheet.editor.pick(modelData.codcli);
                    }

                    contentItem: ColumnLayout {
                        spacing: 0

                        TextLabel {
                            Layout.fillWidth: true
                            text: row.modelData.nomcli
                            elide: Text.ElideRight
                        }

                        TextLabel {
                            Layout.fillWidth: true
                            text: row.modelData.detail
                            color: Theme.grey600
                            font.pixelSize: Theme.fontCaption
                            elide: Text.ElideRight
                        }
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.grey300
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM

                FieldIcon {
                    iconName: "person"
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Caption {
                        text: "Nombre y Apellido"
                    }

                    TextField {
                        objectName: "clientNameField"
                        Layout.fillWidth: true
                        inputMethodHints: Qt.ImhNoPredictiveText
                        text: sheet.editor.nombre
                        onTextChanged: sheet.editor.nombre = text
                    }
                }
            }

            TextLabel {
                objectName: "storedPhone"
                Layout.fillWidth: true
                visible: sheet.editor.storedPhone !== ""
                text: "Número guardado: +" + sheet.editor.storedPhone
                color: Theme.grey600
                font.italic: true
                font.pixelSize: Theme.fontCaption
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingS

                Button {
                    objectName: "countryButton"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: Theme.spacingM
                    flat: true
                    text: sheet.editor.country.flag + " " + sheet.editor.country.dialCode
                    font.family: Theme.fontFamily
                    onClicked: countryPicker.open()
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Caption {
                        text: "Actualizar Teléfono"
                    }

                    TextField {
                        objectName: "clientPhoneField"
                        Layout.fillWidth: true
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: sheet.editor.phoneText
                        onTextChanged: sheet.editor.phoneText = text
                        Material.accent: sheet.editor.phoneInvalid ? Theme.failure : Theme.accent
                    }

                    TextLabel {
                        objectName: "phoneInvalid"
                        visible: sheet.editor.phoneInvalid
                        text: "Invalid Mobile Number"
                        color: Theme.failure
                        font.pixelSize: Theme.fontCaption
                    }

                    TextLabel {
                        objectName: "phoneRefused"
                        Layout.fillWidth: true
                        visible: sheet.editor.phoneRefused
                        text: "Corrige el teléfono o bórralo para guardar el cliente sin él."
                        color: Theme.failure
                        font.pixelSize: Theme.fontCaption
                        wrapMode: Text.Wrap
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingM

                FieldIcon {
                    iconName: "badge"
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Caption {
                        text: "Cédula (Opcional)"
                    }

                    TextField {
                        objectName: "clientCedulaField"
                        Layout.fillWidth: true
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: sheet.editor.cedula
                        onTextChanged: sheet.editor.cedula = text
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: Theme.spacingS
                spacing: Theme.spacingS

                Item {
                    Layout.fillWidth: true
                }

                Button {
                    objectName: "clientCancel"
                    text: "Cancelar"
                    flat: true
                    onClicked: sheet.request.dismiss()
                }

                Button {
                    objectName: "clientSave"
                    text: "Guardar Cliente"
                    Material.background: Theme.primary
                    Material.foreground: "white"
                    leftPadding: Theme.iconM + Theme.spacingM
                    onClicked: {
                        if (sheet.editor.confirm())
                            sheet.request.answer(sheet.editor.form);
                    }

                    IconLabel {
                        x: Theme.spacingM
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "save"
                        size: Theme.iconS
                        color: "white"
                    }
                }
            }
        }
    }

    // The phone's country: a searchable list of every country with its dialling code.
    Popup {
        id: countryPicker

        objectName: "countryPicker"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Theme.spacingL, Theme.readableWidth)
        height: Math.min(parent.height - 2 * Theme.spacingL, 10 * Theme.touchTarget)
        modal: true
        onAboutToShow: sheet.editor.countrySearch = ""

        ColumnLayout {
            anchors.fill: parent
            spacing: Theme.spacingS

            TextField {
                objectName: "countrySearchField"
                Layout.fillWidth: true
                placeholderText: "Search country"
                text: sheet.editor.countrySearch
                onTextChanged: sheet.editor.countrySearch = text
            }

            ListView {
                objectName: "countryList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: sheet.editor.countries

                delegate: ItemDelegate {
                    id: countryRow

                    required property countryOption modelData

                    objectName: "country:" + modelData.region
                    width: ListView.view.width
                    text: modelData.flag + "  " + modelData.name + "  " + modelData.dialCode
                    onClicked: {
                        sheet.editor.chooseCountry(modelData.region);
                        countryPicker.close();
                    }
                }
            }
        }
    }
}

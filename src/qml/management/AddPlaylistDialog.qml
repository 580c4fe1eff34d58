pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import QtQuick.Layouts
import Tavrin

// Registers a new playlist with the service: an M3U link, or an Xtream Codes server with the
// user's credentials there. Each opening starts with an empty form.
Dialog {
    id: dialog

    // The form of the current opening.
    property AddPlaylistForm form: null

    signal added()
    signal failed(string message)

    objectName: "addPlaylistDialog"
    parent: T.Overlay.overlay
    x: (parent.width - width) / 2
    y: Math.max(12, (parent.height - height) / 2)
    width: Math.min(parent.width - 32, 460)
    height: Math.min(implicitHeight, parent.height - 24)
    background: PopupBackground {}
    modal: true
    T.Overlay.modal: ModalBackdrop {}
    title: qsTr("Add Playlist")
    // A save under way finishes in the open dialog, so its outcome is always shown.
    closePolicy: dialog.form && dialog.form.saving ? Popup.NoAutoClose
                                                    : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: {
        if (dialog.form)
            dialog.form.destroy()
        dialog.form = formComponent.createObject(dialog)
    }

    component Field: ColumnLayout {
        id: field

        required property string label
        property string error
        property alias text: input.text
        property bool secret: false

        signal edited(string text)

        Layout.fillWidth: true
        spacing: 2

        TextField {
            id: input

            objectName: "input"
            Layout.fillWidth: true
            placeholderText: field.label
            echoMode: field.secret ? TextInput.Password : TextInput.Normal
            onTextEdited: field.edited(text)
        }

        Label {
            objectName: "error"
            textFormat: Text.PlainText
            visible: field.error.length > 0
            text: field.error
            color: "#F44336"
            font.pointSize: 9
        }
    }

    Component {
        id: formComponent

        AddPlaylistForm {
            onAdded: {
                dialog.close()
                dialog.added()
            }
            onFailed: message => dialog.failed(message)
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: parent.width
            spacing: 0
            enabled: dialog.form !== null

            Field {
                objectName: "nameField"
                label: qsTr("Playlist Name")
                error: dialog.form ? dialog.form.nameError : ""
                text: dialog.form ? dialog.form.name : ""
                onEdited: text => dialog.form.name = text
            }

            ComboBox {
                objectName: "typeSelector"
                Layout.fillWidth: true
                Layout.topMargin: 12
                textRole: "label"
                valueRole: "value"
                popup.background: PopupBackground {}
                model: [
                    { label: "M3U URL", value: "m3u_url" },
                    { label: "Xtream Codes", value: "xtream" }
                ]
                currentIndex: dialog.form && !dialog.form.isM3u ? 1 : 0
                onActivated: dialog.form.type = currentValue
            }

            Field {
                objectName: "m3uField"
                Layout.topMargin: 16
                visible: dialog.form ? dialog.form.isM3u : true
                label: qsTr("M3U Link (URL)")
                error: dialog.form ? dialog.form.m3uUrlError : ""
                text: dialog.form ? dialog.form.m3uUrl : ""
                onEdited: text => dialog.form.m3uUrl = text
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 16
                visible: dialog.form ? !dialog.form.isM3u : false
                spacing: 10

                Field {
                    objectName: "serverField"
                    label: "Xtream " + qsTr("Server URL")
                    error: dialog.form ? dialog.form.serverUrlError : ""
                    text: dialog.form ? dialog.form.serverUrl : ""
                    onEdited: text => dialog.form.serverUrl = text
                }

                Field {
                    objectName: "usernameField"
                    label: qsTr("Username")
                    error: dialog.form ? dialog.form.usernameError : ""
                    text: dialog.form ? dialog.form.username : ""
                    onEdited: text => dialog.form.username = text
                }

                Field {
                    objectName: "passwordField"
                    label: qsTr("Password")
                    secret: true
                    error: dialog.form ? dialog.form.passwordError : ""
                    text: dialog.form ? dialog.form.password : ""
                    onEdited: text => dialog.form.password = text
                }
            }
        }
    }

    footer: DialogButtonBox {
        enabled: dialog.form ? !dialog.form.saving : false

        Button {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            flat: true
            opacity: 0.7
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }

        Button {
            objectName: "saveButton"
            flat: true
            text: qsTr("Save")
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable type
            onClicked: dialog.form.save()
            contentItem: Item {
                implicitWidth: Math.max(saveLabel.implicitWidth, 24)
                implicitHeight: saveLabel.implicitHeight

                Label {
                    id: saveLabel

                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    visible: !(dialog.form && dialog.form.saving)
                    text: qsTr("Save")
                    color: Theme.primary
                    font.bold: true
                }

                BusyIndicator {
                    objectName: "savingIndicator"
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: dialog.form ? dialog.form.saving : false
                    running: visible
                    Material.accent: Theme.primary
                }
            }
        }
    }
}

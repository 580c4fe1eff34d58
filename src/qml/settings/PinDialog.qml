import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tavrin

// Asks for a four-digit PIN. Each opening starts with an empty field; "Cancel" and a tap
// outside cancel.
Dialog {
    id: dialog

    signal entered(string text)
    signal cancelled()

    // Set while a new question waits for the previous one to finish closing.
    property bool askAgain: false

    // Asks with `prompt` as the title; a question that follows a confirmed one waits until
    // the dialog has closed, since a closing popup cannot be opened again.
    function ask(prompt) {
        dialog.title = prompt
        if (dialog.visible)
            dialog.askAgain = true
        else
            dialog.open()
    }

    objectName: "pinDialog"
    parent: T.Overlay.overlay
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Math.min(parent.width - 48, 340)
    background: PopupBackground {}
    modal: true
    T.Overlay.modal: ModalBackdrop {}
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onAboutToShow: field.clear()
    onOpened: field.forceActiveFocus()
    onAccepted: dialog.entered(field.text)
    onRejected: dialog.cancelled()
    onClosed: {
        if (!dialog.askAgain)
            return
        dialog.askAgain = false
        dialog.open()
    }

    TextField {
        id: field

        objectName: "pinField"
        // A dialog lives in the window's overlay, outside the pages' mirroring.
        LayoutMirroring.enabled: LocaleController.rightToLeft
        LayoutMirroring.childrenInherit: true
        width: dialog.availableWidth
        echoMode: TextInput.Password
        passwordCharacter: "•"
        placeholderText: "● ● ● ●"
        maximumLength: 4
        inputMethodHints: Qt.ImhDigitsOnly
        horizontalAlignment: Text.AlignHCenter
        font.pointSize: 18
        Keys.onReturnPressed: dialog.accept()
        Keys.onEnterPressed: dialog.accept()

        Label {
            textFormat: Text.PlainText
            anchors.top: parent.bottom
            anchors.right: parent.right
            text: field.length + "/4"
            font.pointSize: 9
            color: Theme.dimmedText
        }
    }

    footer: DialogButtonBox {
        LayoutMirroring.enabled: LocaleController.rightToLeft
        LayoutMirroring.childrenInherit: true

        Button {
            objectName: "pinCancelButton"
            text: qsTr("Cancel")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }

        Button {
            objectName: "pinConfirmButton"
            text: qsTr("Confirm")
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}

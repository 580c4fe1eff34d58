import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tavrin

// A confirmation: a title, a question, "Cancel" and a red confirming button. "Cancel" and a
// tap outside mean no.
Dialog {
    id: dialog

    property string question
    property string confirmText

    parent: T.Overlay.overlay
    x: (parent.width - width) / 2
    y: (parent.height - height) / 2
    width: Math.min(parent.width - 48, 380)
    background: PopupBackground {}
    modal: true
    T.Overlay.modal: ModalBackdrop {}
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Label {
        textFormat: Text.PlainText
        width: dialog.availableWidth
        text: dialog.question
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignLeft
    }

    // A dialog lives in the window's overlay, outside the pages' mirroring.
    footer: DialogButtonBox {
        LayoutMirroring.enabled: LocaleController.rightToLeft
        LayoutMirroring.childrenInherit: true

        Button {
            objectName: "confirmCancelButton"
            text: qsTr("Cancel")
            flat: true
            opacity: 0.7
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
        }

        Button {
            objectName: "confirmButton"
            text: dialog.confirmText
            flat: true
            Material.foreground: "#FF5252"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
        }
    }
}

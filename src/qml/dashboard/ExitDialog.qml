pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Tavrin

// The exit confirmation. Its backdrop dims the page; "Cancel" has the focus when it opens, so
// a stray Enter never closes the application.
Dialog {
    id: exitDialog

    // A dialog lives in the window's overlay: it takes the mirroring of the page it belongs to.
    readonly property bool rightToLeft: parent ? parent.LayoutMirroring.enabled : false

    objectName: "exitDialog"
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(parent ? parent.width - 48 : 360, 360)
    background: PopupBackground {}
    modal: true
    focus: true
    title: qsTr("Exit app?")
    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    T.Overlay.modal: ModalBackdrop {
        objectName: "exitDialogBackdrop"
    }

    component Choice: Button {
        id: choice

        flat: true
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSelectPressed: clicked()
        background: Rectangle {
            implicitWidth: 64
            implicitHeight: 40
            radius: 4
            color: choice.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            border.width: choice.visualFocus ? 2 : 0
            border.color: "white"
        }
    }

    Label {
        textFormat: Text.PlainText
        LayoutMirroring.enabled: exitDialog.rightToLeft
        width: exitDialog.availableWidth
        text: qsTr("Are you sure you want to close Tavrin Player?")
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
    }

    footer: DialogButtonBox {
        LayoutMirroring.enabled: exitDialog.rightToLeft
        LayoutMirroring.childrenInherit: true

        Choice {
            id: cancelButton

            objectName: "exitCancelButton"
            text: qsTr("Cancel")
            // Qt 6.4's qmllint does not see the roles DialogButtonBox takes from its helper.
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable type
            Keys.onRightPressed: confirmButton.forceActiveFocus(Qt.TabFocusReason)
            Keys.onLeftPressed: confirmButton.forceActiveFocus(Qt.TabFocusReason)
        }

        Choice {
            id: confirmButton

            objectName: "exitConfirmButton"
            text: qsTr("Exit")
            Material.foreground: "#FF5252"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable type
            Keys.onRightPressed: cancelButton.forceActiveFocus(Qt.TabFocusReason)
            Keys.onLeftPressed: cancelButton.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}

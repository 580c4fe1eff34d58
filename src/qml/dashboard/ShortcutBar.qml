pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Tavrin

// A full-width shortcut: icon, label and chevron. A label too long for one line takes two
// rather than an unreadable ellipsis.
PlainButton {
    id: bar

    property string glyph
    property color tint
    property real scaleFactor: 1

    Layout.fillWidth: true
    implicitWidth: content.implicitWidth + 2 * content.anchors.leftMargin
    implicitHeight: Math.max(52 * scaleFactor, content.implicitHeight + 16 * scaleFactor)
    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: bar.clicked()

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: bar.visualFocus || bar.hovered ? Qt.lighter(Theme.surface, 1.25) : Theme.surface
        border.width: bar.visualFocus ? 2 : 0
        border.color: bar.tint
    }

    RowLayout {
        id: content

        anchors.fill: parent
        anchors.leftMargin: 14 * bar.scaleFactor
        anchors.rightMargin: 14 * bar.scaleFactor
        anchors.topMargin: 8 * bar.scaleFactor
        anchors.bottomMargin: 8 * bar.scaleFactor
        spacing: 12 * bar.scaleFactor

        MaterialIcon {
            name: bar.glyph
            size: 22 * bar.scaleFactor
            color: bar.tint
        }

        PlainLabel {
            objectName: "barLabel"
            Layout.fillWidth: true
            text: bar.text
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 14 * bar.scaleFactor
            color: "white"
        }

        MaterialIcon {
            name: bar.LayoutMirroring.enabled ? "chevron_left" : "chevron_right"
            size: 20 * bar.scaleFactor
            color: Theme.dimmedText
        }
    }
}

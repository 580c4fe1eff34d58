pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A full-width shortcut: icon, label and chevron. A label too long for one line takes two
// rather than an unreadable ellipsis.
AbstractButton {
    id: bar

    property string glyph
    property color tint
    property real scaleFactor: 1

    Layout.fillWidth: true
    implicitHeight: Math.max(52 * scaleFactor, implicitContentHeight + topPadding + bottomPadding)
    padding: 14 * scaleFactor
    topPadding: 8 * scaleFactor
    bottomPadding: 8 * scaleFactor
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 12
        color: bar.visualFocus || bar.hovered ? Qt.lighter(Theme.surface, 1.25) : Theme.surface
        border.width: bar.visualFocus ? 2 : 0
        border.color: bar.tint
    }

    contentItem: RowLayout {
        spacing: 12 * bar.scaleFactor

        MaterialIcon {
            name: bar.glyph
            size: 22 * bar.scaleFactor
            color: bar.tint
        }

        Label {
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

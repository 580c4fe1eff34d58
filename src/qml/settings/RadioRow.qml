import QtQuick
import QtQuick.Controls.Material
import Tavrin

// One single-choice row: selected when its value equals the current value.
RadioDelegate {
    id: row

    required property string label
    required property var value
    property var current

    signal chosen(var value)

    text: label
    font.pointSize: 13
    checked: value === current
    autoExclusive: false
    topPadding: 6
    bottomPadding: 6
    Material.accent: Theme.primary
    onClicked: {
        checked = Qt.binding(() => row.value === row.current)
        row.chosen(row.value)
    }
}

pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts

// The option rows of a choice sheet; `options` holds { label, value } pairs in order.
ColumnLayout {
    id: list

    required property var options
    property var current

    signal chosen(var value)

    spacing: 0

    Repeater {
        model: list.options

        RadioRow {
            required property var modelData

            Layout.fillWidth: true
            label: modelData.label
            value: modelData.value
            current: list.current
            onChosen: value => list.chosen(value)
        }
    }
}

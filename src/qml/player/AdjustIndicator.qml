import QtQuick
import Tavrin

// The level shown while a drag changes the volume or the brightness.
Rectangle {
    id: indicator

    property string icon
    property real level: 0

    width: 56
    height: column.implicitHeight + 24
    radius: 12
    color: Qt.rgba(0, 0, 0, 0.7)

    Column {
        id: column

        anchors.centerIn: parent
        spacing: 10

        MaterialIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: indicator.icon
            size: 24
        }

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 4
            height: 120
            radius: 2
            color: Qt.rgba(1, 1, 1, 0.25)

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.height * Math.max(0, Math.min(1, indicator.level))
                radius: 2
                color: Theme.primary
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrin

Page {
    id: page

    readonly property alias state: dashboardState

    background: Rectangle { color: Theme.background }

    DashboardScreenState {
        id: dashboardState
    }

    header: ToolBar {
        background: Rectangle { color: Theme.titleBar }

        Label {
            anchors.centerIn: parent
            text: "Tavrin Player"
            font.pixelSize: 18
            font.bold: true
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("Device ID")
            color: Theme.dimmedText
        }

        Label {
            objectName: "deviceIdLabel"
            Layout.alignment: Qt.AlignHCenter
            text: dashboardState.deviceId
            font.pixelSize: 20
            font.bold: true
        }
    }
}

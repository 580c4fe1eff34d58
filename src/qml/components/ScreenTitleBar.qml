import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// A page's title bar: the back arrow, the title and optional actions at its end.
ToolBar {
    id: bar

    required property string title
    default property alias actions: actionRow.data

    signal backRequested()

    implicitHeight: 44
    background: Rectangle { color: Theme.titleBar }

    RowLayout {
        anchors.fill: parent
        spacing: 4

        ToolButton {
            objectName: "backButton"
            Accessible.name: qsTr("Back")
            onClicked: bar.backRequested()
            contentItem: MaterialIcon { name: bar.mirrored ? "arrow_forward" : "arrow_back" }
        }

        Label {
            objectName: "screenTitle"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: bar.title
            font.pixelSize: 18
            font.bold: true
            color: "white"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }

        RowLayout {
            id: actionRow
        }
    }
}

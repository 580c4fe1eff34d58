pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrin

// Whether the service's host resolves and how quickly it answers. A run starts on opening
// and with "Re-check".
Page {
    id: page

    objectName: "networkDiagnosticsScreen"

    readonly property alias screenState: diagnostics

    function close() {
        if (page.StackView.view)
            page.StackView.view.pop()
    }

    Keys.onEscapePressed: close()
    Keys.onBackPressed: close()
    Component.onCompleted: diagnostics.runDiagnostics()

    background: Rectangle { color: Theme.background }

    NetworkDiagnosticsScreenState {
        id: diagnostics
    }

    header: ScreenTitleBar {
        title: qsTr("Network Diagnostics")
        onBackRequested: page.close()
    }

    component ResultRow: RowLayout {
        id: row

        required property string symbol
        required property string title
        required property int result
        required property int time

        spacing: 12

        MaterialIcon {
            name: row.symbol
            size: 22
            color: Theme.primary
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: row.title
            font.pointSize: 13
            font.weight: Font.DemiBold
            color: "white"
            horizontalAlignment: Text.AlignLeft
        }

        BusyIndicator {
            objectName: "progress"
            implicitWidth: 22
            implicitHeight: 22
            visible: diagnostics.running && row.result === NetworkDiagnosticsScreenState.Unknown
            running: visible
            Material.accent: Theme.primary
        }

        Label {
            objectName: "resultText"
            textFormat: Text.PlainText
            visible: !(diagnostics.running && row.result === NetworkDiagnosticsScreenState.Unknown)
            text: row.result === NetworkDiagnosticsScreenState.Succeeded ? row.time + "ms"
                : row.result === NetworkDiagnosticsScreenState.Failed ? qsTr("Failed")
                : qsTr("Testing…")
            font.bold: row.result !== NetworkDiagnosticsScreenState.Unknown
            color: row.result === NetworkDiagnosticsScreenState.Succeeded ? "#4CAF50"
                 : row.result === NetworkDiagnosticsScreenState.Failed ? "#F44336"
                 : Theme.dimmedText
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: column

            x: 16
            y: 16
            width: page.width - 32
            spacing: 16

            Label {
                objectName: "hostLabel"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: diagnostics.host.length > 0 ? diagnostics.host : "…"
                font.pointSize: 10
                color: Theme.dimmedText
                horizontalAlignment: Text.AlignLeft
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 24
                radius: 14
                color: Theme.surface

                ColumnLayout {
                    id: rows

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12

                    ResultRow {
                        objectName: "dnsRow"
                        Layout.fillWidth: true
                        symbol: "dns"
                        title: qsTr("DNS Resolution")
                        result: diagnostics.dnsResult
                        time: diagnostics.dnsTime
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.rgba(1, 1, 1, 0.12)
                    }

                    ResultRow {
                        objectName: "latencyRow"
                        Layout.fillWidth: true
                        symbol: "speed"
                        title: qsTr("Server Latency")
                        result: diagnostics.latencyResult
                        time: diagnostics.latencyTime
                    }
                }
            }

            Button {
                objectName: "recheckButton"
                Layout.fillWidth: true
                implicitHeight: 46
                enabled: !diagnostics.running
                onClicked: diagnostics.runDiagnostics()
                contentItem: RowLayout {
                    spacing: 8

                    Item { Layout.fillWidth: true }

                    MaterialIcon {
                        name: "refresh"
                        size: 20
                        color: "white"
                    }

                    Label {
                        textFormat: Text.PlainText
                        text: qsTr("Re-check")
                        color: "white"
                        font.bold: true
                    }

                    Item { Layout.fillWidth: true }
                }
                background: Rectangle {
                    radius: 10
                    color: Theme.primary
                    opacity: parent.enabled ? 1 : 0.5
                }
            }
        }
    }
}

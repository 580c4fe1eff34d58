#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The playback diagnostics panel over the player; its values and their polling come with the
// panel itself.
class DiagnosticsPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The player page owns its diagnostics panel.")

public:
    using QObject::QObject;
};

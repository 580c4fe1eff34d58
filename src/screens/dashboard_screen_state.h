#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The home screen.
class DashboardScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId CONSTANT)

public:
    explicit DashboardScreenState(QObject *parent = nullptr);

    QString deviceId() const { return m_deviceId; }

private:
    QString m_deviceId;
};

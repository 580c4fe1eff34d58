#include "screens/dashboard_screen_state.h"

#include "services/api_service.h"

DashboardScreenState::DashboardScreenState(QObject *parent)
    : QObject(parent), m_deviceId(ApiService::getActiveDeviceId().value_or(QString()))
{
}

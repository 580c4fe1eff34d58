#pragma once

#include <QJsonObject>

// The service's current announcement: "id" (number or text), "title", "content", "type"
// ("update", "alert" or anything else) and an optional integer "max_impressions".
using AnnouncementRecord = QJsonObject;

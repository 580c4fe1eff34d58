#pragma once

#include <QLoggingCategory>

// The application's console lines by area. Info and above print by default; debug lines are
// turned on per area with QT_LOGGING_RULES, e.g. "tavrin.player.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcService) // tavrin.service: calls to the service, the services' results
Q_DECLARE_LOGGING_CATEGORY(lcStore)   // tavrin.store: the preference store
Q_DECLARE_LOGGING_CATEGORY(lcPlayer)  // tavrin.player: the playback engine; debug adds libmpv's log
Q_DECLARE_LOGGING_CATEGORY(lcUi)      // tavrin.ui: start-up, screens and texts

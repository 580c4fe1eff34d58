/*
 * Defines the logging categories, with info as the lowest level printed by default.
 */
#include "platform/logging_categories.h"

Q_LOGGING_CATEGORY(lcService, "tavrin.service", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStore, "tavrin.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPlayer, "tavrin.player", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "tavrin.ui", QtInfoMsg)

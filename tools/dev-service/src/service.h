#pragma once

#include "api_routes.h"
#include "database.h"
#include "live_streamer.h"
#include "media_routes.h"
#include "panel_routes.h"
#include "request_log.h"
#include "service_options.h"

#include <httplib.h>

// The HTTP server with all its routes, bound to the configured address.
class Service
{
public:
    static constexpr size_t maxRequestBodyBytes = size_t{1024} * 1024;

    explicit Service(const ServiceOptions &options);

    // Binds the listening socket; returns the chosen port, or -1 when binding failed.
    int bind();
    // Serves until stop() is called.
    bool run();
    void stop();

private:
    void configureServer();
    void serveRequestLog(const httplib::Request &request, httplib::Response &response);
    static void fillEmptyError(const httplib::Request &request, httplib::Response &response);

    ServiceOptions m_options;
    Database m_database;
    RequestLog m_requestLog;
    LiveStreamer m_streamer;
    httplib::Server m_server;
    QString m_fallbackBase;
    ApiRoutes m_api;
    PanelRoutes m_panel;
    MediaRoutes m_media;
};

#pragma once

#include <httplib.h>
#include <string>

// A tiny Xtream Codes server: answers player_api.php for one account with a fixed catalogue.
class XtreamStandIn
{
public:
    static inline const std::string username = "viewer";
    static inline const std::string password = "p@ss word";
    // The only stream with a guide of its own.
    static inline const std::string guidedStream = "11";

    static void registerOn(httplib::Server &server);
};

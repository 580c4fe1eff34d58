#pragma once

#include <httplib.h>
#include <map>
#include <mutex>
#include <string>

// A tiny Xtream Codes server: answers player_api.php for one account with a fixed catalogue.
// A test may replace the answer to any action ("" is the login) to play a server's quirk.
class XtreamStandIn
{
public:
    static inline const std::string username = "viewer";
    static inline const std::string password = "p@ss word";
    // The only stream with a guide of its own.
    static inline const std::string guidedStream = "11";

    explicit XtreamStandIn(const std::map<std::string, std::string> &replacedAnswers = {});

    void registerOn(httplib::Server &server);
    // How often the action was asked for.
    int calls(const std::string &action);

private:
    std::string answer(const httplib::Request &request);

    std::map<std::string, std::string> m_answers;
    std::mutex m_mutex;
    std::map<std::string, int> m_calls;
};

/*
 * Plays the Xtream server for the tests by answering player_api.php with canned JSON chosen by the
 * action parameter. The constructor lays a test's own answers over the standard ones, registerOn
 * connects the object to a server, and each request then passes through answer(), which checks the
 * login, counts the call and picks the text. Tests read the counts back through calls().
 */
#include "xtream_stand_in.h"

#include <map>

namespace {

// Answers of the stand-in Xtream server, by action.
const std::map<std::string, std::string> standardAnswers = {
    {"", R"({"user_info":{"auth":1,"status":"Active"},"server_info":{}})"},
    {"get_live_categories", R"([{"category_id":"1","category_name":"News"}])"},
    {"get_live_streams",
     R"([{"stream_id":11,"name":"News 24","stream_icon":"http://logo/n.png","category_id":"1","epg_channel_id":"n24"},
        {"stream_id":12,"name":"Quiet","stream_icon":"","category_id":"1"}])"},
    {"get_vod_categories", R"([{"category_id":"5","category_name":"Action"}])"},
    {"get_vod_streams",
     R"([{"stream_id":21,"name":"Fast Film","stream_icon":"http://logo/f.png","category_id":"5","container_extension":"mkv","rating":"7.1"}])"},
    {"get_series_categories", R"([{"category_id":"9","category_name":"Drama"}])"},
    {"get_series",
     R"([{"series_id":31,"name":"Long Show","cover":"http://logo/s.png","category_id":"9","plot":"A plot","genre":"Drama","releaseDate":"2020-01-01"}])"},
    {"get_series_info",
     R"({"info":{"name":"Long Show","cover":"http://logo/s.png","plot":"Series plot","cast":"A, B","director":"C","genre":"Drama","rating":"8","releaseDate":"2020-01-01"},
        "episodes":{"1":[{"id":"301","episode_num":1,"title":"Long Show S01E01","container_extension":"mp4","season":1,"info":{"movie_image":"http://logo/e1.png"}}],
                    "2":[{"id":"302","episode_num":1,"title":"Long Show S02E01","container_extension":"mkv","season":2}]}})"},
    {"get_vod_info",
     R"({"info":{"movie_image":"http://logo/cover.png","plot":"Film plot","cast":"D","genre":"Action","releasedate":"2019-05-05","rating":"7.1","duration":"01:30:00","youtube_trailer":"abc123"}})"},
    {"get_short_epg",
     R"({"epg_listings":[{"title":"TW9ybmluZyBTaG93","description":"V2FrZSB1cA==","start":"2024-05-01 08:00:00","end":"2024-05-01 09:00:00"}]})"},
};

} // namespace

// Starts from a copy of the standard answers, so a replacement affects this object only. An action
// without a standard answer is simply added.
XtreamStandIn::XtreamStandIn(const std::map<std::string, std::string> &replacedAnswers)
    : m_answers(standardAnswers)
{
    for (auto &[action, answer] : replacedAnswers)
        m_answers[action] = answer;
}

// Looking up an action that was never requested adds it with a count of 0, so the method can't be
// const.
int XtreamStandIn::calls(const std::string &action)
{
    const std::lock_guard lock(m_mutex);
    return m_calls[action];
}

std::string XtreamStandIn::answer(const httplib::Request &request)
{
    // Runs before the counting, so a request with wrong credentials never shows up in calls(). The
    // parameters arrive already percent-decoded.
    if (request.get_param_value("username") != username ||
        request.get_param_value("password") != password)
        return R"({"user_info":{"auth":0}})";
    const std::string action = request.get_param_value("action");
    {
        // Requests are handled on the server's threads while the test thread may read the counts.
        // The answers need no lock because they don't change after construction.
        const std::lock_guard lock(m_mutex);
        ++m_calls[action];
    }
    // Comes before the lookup, so streams other than guidedStream get an empty guide even if a
    // test replaced this answer.
    if (action == "get_short_epg" && request.get_param_value("stream_id") != guidedStream)
        return R"({"epg_listings":[]})";
    const auto found = m_answers.find(action);
    // An unknown action gets an empty list, not an error.
    return found == m_answers.end() ? "[]" : found->second;
}

void XtreamStandIn::registerOn(httplib::Server &server)
{
    server.Get("/player_api.php",
               [this](const httplib::Request &request, httplib::Response &response) {
                   // Replies are labelled as JSON even when a test supplies something else, such
                   // as an HTML page.
                   response.set_content(answer(request), "application/json");
               });
}

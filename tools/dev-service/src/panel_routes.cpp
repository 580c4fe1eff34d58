/*
 * Serves a small HTML panel where a device's owner signs in and sees its playlists. Password and
 * QR sign-in both end in startSession, which stores the hash of a random token and gives the token
 * itself to the browser as a cookie. Later requests for the panel go through sessionDevice, which
 * hashes the cookie again to find the device. Without a valid session the same address shows the
 * login form, so sign-in and sign-out both simply redirect there.
 */
#include "panel_routes.h"

#include "database.h"
#include "secrets.h"

#include <QDateTime>
#include <QUrlQuery>

namespace {

constexpr int unauthorized = 401;
constexpr int seeOther = 303;
// Used for both the stored expiry and the cookie's Max-Age, so browser and database let go of a
// session after the same 3600 seconds.
constexpr int sessionLifetimeSeconds = 60 * 60;
const std::string cookieName = "tavrin_panel";

// Only the title is escaped here; the body goes in as markup, so callers must escape the values
// they put into it. The two-argument arg() fills both places in one pass, which leaves a "%1"
// inside a playlist name untouched. A percent sign followed by a digit in the style sheet would be
// taken for a place marker.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width\"><title>%1</title>"
                          "<style>body{font-family:sans-serif;background:#0f111a;color:#eee;max-"
                          "width:40em;margin:2em auto}"
                          "input,button{font-size:1em;margin:.3em 0;padding:.4em}li{margin:.4em 0}"
                          ".note{color:#f88}</style></head><body><h1>%1</h1>%2</body></html>")
        .arg(title.toHtmlEscaped(), body);
}

void sendHtml(httplib::Response &response, const QString &html, int status = 200)
{
    response.status = status;
    // The pages depend on the session, so a cached copy could show the playlists after sign-out.
    response.set_header("Cache-Control", "no-store");
    response.set_content(html.toStdString(), "text/html; charset=utf-8");
}

// From "a=1; tavrin_panel=abc" this returns "abc". The result is empty text for a cookie without a
// value and nullopt when the cookie is absent; the first match wins.
std::optional<QString> cookieValue(const httplib::Request &request)
{
    const QString cookies = QString::fromStdString(request.get_header_value("Cookie"));
    // The equals sign belongs to the prefix, so a cookie whose name merely begins with this one
    // does not match.
    const QString prefix = QString::fromStdString(cookieName) + QLatin1Char('=');
    for (const QString &part : cookies.split(QLatin1Char(';'))) {
        const QString cookie = part.trimmed();
        if (cookie.startsWith(prefix))
            return cookie.mid(prefix.size());
    }
    return std::nullopt;
}

} // namespace

PanelRoutes::PanelRoutes(Database &database) : m_database(database) {}

void PanelRoutes::registerOn(httplib::Server &server)
{
    server.Get("/panel", [this](const httplib::Request &request, httplib::Response &response) {
        showPanel(request, response);
    });
    server.Post("/panel/login", [this](const httplib::Request &request,
                                       httplib::Response &response) { signIn(request, response); });
    server.Get("/panel/qr", [this](const httplib::Request &request, httplib::Response &response) {
        signInWithQr(request, response);
    });
    server.Post("/panel/logout",
                [this](const httplib::Request &request, httplib::Response &response) {
                    signOut(request, response);
                });
}

std::optional<QString> PanelRoutes::sessionDevice(const httplib::Request &request)
{
    const std::optional<QString> token = cookieValue(request);
    // An empty value counts as no session, and the database is not asked.
    if (!token || token->isEmpty())
        return std::nullopt;
    return m_database.deviceForPanelSession(Secrets::hash(*token),
                                            QDateTime::currentSecsSinceEpoch());
}

void PanelRoutes::startSession(const QString &deviceId, httplib::Response &response)
{
    // The token leaves the process only in the cookie. The database receives its hash, so the
    // stored value cannot be used as a cookie.
    const QString token = Secrets::randomToken();
    m_database.storePanelSession(deviceId, Secrets::hash(token),
                                 QDateTime::currentSecsSinceEpoch() + sessionLifetimeSeconds);
    // HttpOnly hides the cookie from scripts, and SameSite=Strict keeps the browser from attaching
    // it to requests made from other sites. The path covers the panel and everything below it.
    response.set_header("Set-Cookie", cookieName + "=" + token.toStdString() +
                                          "; Path=/panel; HttpOnly; SameSite=Strict; Max-Age=" +
                                          std::to_string(sessionLifetimeSeconds));
    // With 303 the browser follows a POST with a GET, so reloading the panel does not send the
    // login form again.
    response.set_redirect("/panel", seeOther);
}

void PanelRoutes::showPanel(const httplib::Request &request, httplib::Response &response)
{
    const std::optional<QString> deviceId = sessionDevice(request);
    if (deviceId)
        sendPlaylistsPage(*deviceId, response);
    else
        sendLoginPage(response, {}, 200);
}

// The device ID is trimmed because stray spaces come easily with pasting, whereas the password is
// compared exactly as entered.
void PanelRoutes::signIn(const httplib::Request &request, httplib::Response &response)
{
    const QUrlQuery form(QString::fromStdString(request.body));
    const QString deviceId =
        form.queryItemValue(QStringLiteral("device_id"), QUrl::FullyDecoded).trimmed();
    const QString password = form.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded);
    const std::optional<QString> stored = m_database.devicePassword(deviceId);
    // Compare against a dummy when the device is unknown so both cases take the same time.
    const bool matches =
        Secrets::equalInConstantTime(stored.value_or(Secrets::randomToken()), password);
    // The check on stored is needed besides the comparison: an unknown device has no password that
    // could match. Both cases get the same text, so the reply does not reveal which IDs exist.
    if (!stored || !matches) {
        sendLoginPage(response, QStringLiteral("Wrong device ID or password."), unauthorized);
        return;
    }
    startSession(deviceId, response);
}

void PanelRoutes::signInWithQr(const httplib::Request &request, httplib::Response &response)
{
    const QString token = QString::fromStdString(request.get_param_value("token"));
    // A missing parameter reads as empty text and is refused without a lookup. Otherwise the token
    // is looked up by its hash, together with the current time.
    const std::optional<QString> deviceId =
        token.isEmpty()
            ? std::nullopt
            : m_database.consumeQrToken(Secrets::hash(token), QDateTime::currentSecsSinceEpoch());
    if (!deviceId) {
        sendLoginPage(response,
                      QStringLiteral("This QR link has expired or was already used. "
                                     "Sign in with the device ID and password instead."),
                      unauthorized);
        return;
    }
    startSession(*deviceId, response);
}

void PanelRoutes::signOut(const httplib::Request &, httplib::Response &response)
{
    // A browser replaces a cookie only when name and path agree with the stored one, so both must
    // stay the same as in startSession. Max-Age=0 makes it drop the cookie at once.
    response.set_header("Set-Cookie",
                        cookieName + "=; Path=/panel; HttpOnly; SameSite=Strict; Max-Age=0");
    response.set_redirect("/panel", seeOther);
}

// The status is the caller's choice: 200 for a first visit, 401 after a failed attempt. An empty
// notice leaves out the paragraph altogether.
void PanelRoutes::sendLoginPage(httplib::Response &response, const QString &notice, int status)
{
    const QString noticeHtml =
        notice.isEmpty() ? QString()
                         : QStringLiteral("<p class=\"note\">%1</p>").arg(notice.toHtmlEscaped());
    sendHtml(response,
             page(QStringLiteral("Tavrin Control Panel"),
                  noticeHtml +
                      QStringLiteral(
                          "<p>Sign in with the device ID and password shown in the player's "
                          "playlist management.</p><form method=\"post\" action=\"/panel/login\">"
                          "<label>Device ID<br><input name=\"device_id\" required></label><br>"
                          "<label>Password<br><input name=\"password\" type=\"password\" required>"
                          "</label><br><button type=\"submit\">Sign in</button></form>")),
             status);
}

void PanelRoutes::sendPlaylistsPage(const QString &deviceId, httplib::Response &response)
{
    QString items;
    for (const PlaylistRecord &playlist : m_database.playlistsOf(deviceId)) {
        const QString kind = playlist.m_source == PlaylistSource::Xtream
                                 ? QStringLiteral("Xtream Codes Server")
                                 : QStringLiteral("External M3U URL");
        // The name is user input and is escaped; the other two values are fixed texts. All three
        // are filled in one pass, so place markers in a name stay as they are.
        items += QStringLiteral("<li><b>%1</b> — %2%3</li>")
                     .arg(playlist.m_name.toHtmlEscaped(), kind,
                          playlist.m_active ? QStringLiteral(" (active)") : QString());
    }
    if (items.isEmpty())
        items = QStringLiteral("<li>No playlists yet.</li>");
    sendHtml(response, page(QStringLiteral("Tavrin Control Panel"),
                            QStringLiteral("<p>Device <b>%1</b></p><h2>Playlists</h2><ul>%2</ul>"
                                           "<form method=\"post\" action=\"/panel/logout\">"
                                           "<button type=\"submit\">Sign out</button></form>")
                                .arg(deviceId.toHtmlEscaped(), items)));
}

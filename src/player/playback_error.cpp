/*
 * Sorts failure texts into error codes, turns codes into the words shown to the viewer, and strips
 * addresses and logins from texts. classifyErrorCode() walks the ordered keyword table; its result
 * can be passed to playbackErrorCodeName() for a fixed name or to classifyError() for a translated
 * title and explanation. No function changes shared state, so they may be called in any order.
 */
#include "player/playback_error.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <utility>

namespace {

// Order matters: an HTTP status wins over a word such as "timeout" in the same text, and
// "refused" (the server said no) wins over the vaguer "connection".
constexpr std::pair<const char *, PlaybackErrorCode> kRules[] = {
    {"401", PlaybackErrorCode::authFailed},
    {"403", PlaybackErrorCode::authFailed},
    {"unauthorized", PlaybackErrorCode::authFailed},
    {"forbidden", PlaybackErrorCode::authFailed},
    {"expired", PlaybackErrorCode::playlistExpired},
    {"404", PlaybackErrorCode::streamOffline},
    {"not found", PlaybackErrorCode::streamOffline},
    {"decod", PlaybackErrorCode::decoderFailed},
    {"codec", PlaybackErrorCode::decoderFailed},
    {"hwdec", PlaybackErrorCode::decoderFailed},
    {"timeout", PlaybackErrorCode::serverUnreachable},
    {"timed out", PlaybackErrorCode::serverUnreachable},
    {"refused", PlaybackErrorCode::serverUnreachable},
    {"unreachable", PlaybackErrorCode::serverUnreachable},
    {"resolve", PlaybackErrorCode::serverUnreachable},
    {"host", PlaybackErrorCode::serverUnreachable},
    {"network", PlaybackErrorCode::networkTimeout},
    {"socket", PlaybackErrorCode::networkTimeout},
    {"connection", PlaybackErrorCode::networkTimeout},
};

constexpr auto kAddressPlaceholder = "<address>";

// The translation context of the error card's texts.
class PlaybackError
{
    // Provides tr() without a QObject. The class name is the context under which translations are
    // stored, so renaming it would detach the existing ones.
    Q_DECLARE_TR_FUNCTIONS(PlaybackError)
};

} // namespace

QString withoutStreamAddresses(const QString &text)
{
    // A scheme, then everything up to a blank or a quote; a final full stop or comma belongs to
    // the sentence. Bare "user:password@" parts are caught on their own.
    static const QRegularExpression address(
        QStringLiteral(R"([A-Za-z][A-Za-z0-9+.\-]*://[^\s'"<>]*[^\s'"<>.,;)])"));
    // A name of at least one character, a colon, a possibly empty password and an at sign:
    // "user:pw@host" becomes "host", while "user@host" has no colon and stays.
    static const QRegularExpression credentials(QStringLiteral(R"([^\s/:@'"]+:[^\s/@'"]*@)"));
    QString result = text;
    result.replace(address, QString::fromLatin1(kAddressPlaceholder));
    result.replace(credentials, QString());
    return result;
}

// Matches parts of words, so "decod" covers both "decoder" and "decoding". For "404 after
// connection reset" the "404" rule is reached before "connection", and the result is
// streamOffline.
PlaybackErrorCode classifyErrorCode(const QString &text)
{
    // The keywords are all lower case, and a new one must be too, or it would never match.
    const QString lowered = text.toLower();
    for (const auto &[keyword, code] : kRules)
        if (lowered.contains(QLatin1String(keyword)))
            return code;
    // Also the result for an empty text.
    return PlaybackErrorCode::unknown;
}

QString playbackErrorCodeName(PlaybackErrorCode code)
{
    // Without a default label the compiler can warn when a new code is not handled. The names are
    // not translated, unlike the texts of classifyError().
    switch (code) {
    case PlaybackErrorCode::authFailed:
        return QStringLiteral("authFailed");
    case PlaybackErrorCode::playlistExpired:
        return QStringLiteral("playlistExpired");
    case PlaybackErrorCode::streamOffline:
        return QStringLiteral("streamOffline");
    case PlaybackErrorCode::decoderFailed:
        return QStringLiteral("decoderFailed");
    case PlaybackErrorCode::serverUnreachable:
        return QStringLiteral("serverUnreachable");
    case PlaybackErrorCode::networkTimeout:
        return QStringLiteral("networkTimeout");
    case PlaybackErrorCode::unsupportedCodec:
        return QStringLiteral("unsupportedCodec");
    case PlaybackErrorCode::unknown:
        break;
    }
    // Reached for unknown and for a value outside the enumeration.
    return QStringLiteral("unknown");
}

PlaybackErrorMessage classifyError(std::optional<PlaybackErrorCode> code)
{
    // An absent code is treated as unknown, so the caller gets the general message rather than an
    // empty one.
    switch (code.value_or(PlaybackErrorCode::unknown)) {
    case PlaybackErrorCode::authFailed:
        // tr() picks the language at the time of the call; a message already returned keeps its
        // wording when the language changes later.
        return {PlaybackError::tr("Subscription issue"),
                PlaybackError::tr("Your playlist credentials were rejected — it may have expired. "
                                  "Check your subscription or contact your provider.")};
    case PlaybackErrorCode::playlistExpired:
        return {
            PlaybackError::tr("Playlist expired"),
            PlaybackError::tr("This playlist's subscription has expired. Contact your provider to "
                              "renew it.")};
    case PlaybackErrorCode::streamOffline:
        return {PlaybackError::tr("Channel unavailable"),
                PlaybackError::tr("This channel or stream isn't available right now. It may be "
                                  "temporarily offline.")};
    // This only supplies the words; the change of playback mode they announce is not started here.
    case PlaybackErrorCode::decoderFailed:
        return {
            PlaybackError::tr("Playback engine issue"),
            PlaybackError::tr("The video decoder had trouble with this stream. Trying an alternate "
                              "playback mode automatically.")};
    case PlaybackErrorCode::serverUnreachable:
        return {
            PlaybackError::tr("Server unreachable"),
            PlaybackError::tr("Couldn't reach the streaming server. Check your connection or try "
                              "again in a moment.")};
    case PlaybackErrorCode::networkTimeout:
        return {PlaybackError::tr("Connection problem"),
                PlaybackError::tr("Check your internet connection and try again.")};
    // Shares the general message with unknown, although playbackErrorCodeName() still tells the
    // two apart.
    case PlaybackErrorCode::unsupportedCodec:
    case PlaybackErrorCode::unknown:
        break;
    }
    return {
        PlaybackError::tr("Unable to play this stream"),
        PlaybackError::tr("The stream might be offline or requires a better internet connection.")};
}

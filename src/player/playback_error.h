#pragma once

#include <QString>
#include <optional>

// The kind of a playback failure, classified from its text.
enum class PlaybackErrorCode
{
    authFailed,
    playlistExpired,
    streamOffline,
    decoderFailed,
    serverUnreachable,
    networkTimeout,
    unsupportedCodec, // never classified; shares the generic message with unknown
    unknown,
};

// What the error card shows for a failure.
struct PlaybackErrorMessage
{
    QString title;
    QString explanation;
};

// The failure text with every stream address (and any "user:password@" in it) replaced by a
// placeholder: digits of a port or a stream id, or a host name, must not decide the kind of a
// failure, and Xtream addresses carry the account's credentials.
QString withoutStreamAddresses(const QString &text);
// Matches key words of the text, case-insensitively, in a fixed order; the first match decides.
PlaybackErrorCode classifyErrorCode(const QString &text);
// The code's own name, as support reads it in the diagnostics ("networkTimeout").
QString playbackErrorCodeName(PlaybackErrorCode code);
// The error card's texts in the current language; no code gives the generic message.
PlaybackErrorMessage classifyError(std::optional<PlaybackErrorCode> code);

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

// Matches key words of the text, case-insensitively, in a fixed order; the first match decides.
PlaybackErrorCode classifyErrorCode(const QString &text);
// The error card's texts in the current language; no code gives the generic message.
PlaybackErrorMessage classifyError(std::optional<PlaybackErrorCode> code);

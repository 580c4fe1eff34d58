#pragma once

#include "player/playback_error.h"
#include "services/player_modes.h"

#include <QString>
#include <array>
#include <chrono>
#include <optional>

// What the player does about one failure.
enum class RecoveryAction
{
    backoffReconnect, // reopen after `delay`
    softwareDecoder,  // reopen now with software decoding
    otherUserAgent,   // reopen now with the fallback User-Agent
    lastRetry,        // reopen now, nothing changed
    giveUp,           // show the error card
};

struct RecoveryStep
{
    RecoveryAction action = RecoveryAction::giveUp;
    std::chrono::seconds delay{0};

    bool operator==(const RecoveryStep &) const = default;
};

// The escalation of one stream's failures: reconnects with growing back-off for network-like
// failures, then software decoding for decoder failures, then another User-Agent, then one plain
// retry, then giving up. Pure state: the caller owns the timers and the engine.
class RecoveryPolicy
{
public:
    static constexpr std::array<std::chrono::seconds, 4> kBackoffSeconds{
        std::chrono::seconds(2), std::chrono::seconds(4), std::chrono::seconds(8),
        std::chrono::seconds(16)};
    static constexpr int kMaxRetries = int(kBackoffSeconds.size());
    static constexpr auto kBrowserUserAgent =
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/120.0.0.0 Safari/537.36";
    static constexpr auto kFallbackUserAgent = "VLC/3.0.20 LibVLC/3.0.20";

    // Decides the next step for a failure of kind `code` and moves the escalation on.
    RecoveryStep next(PlaybackErrorCode code);
    // Playback really runs (the engine plays and no longer buffers): the next failure starts
    // the escalation from the beginning, but the forced decoding and User-Agent stay for this
    // stream. Not on the engine's "playing", which it reports as soon as a stream is opened:
    // the escalation would then start over at every reopen and never reach the error card.
    void playbackStarted();
    // A channel switch or the Retry button: everything back to the start.
    void reset();

    // The reopen after the no-picture check: true (and software decoding from now on) when the
    // stream plays without a picture and software decoding is not yet in force.
    bool takeBlackFrameFallback(DecodingMode userMode, bool playing, bool hasPicture);

    int retryCount() const { return m_retryCount; }
    int fallbackStage() const { return m_fallbackStage; }
    std::optional<DecodingMode> decodingOverride() const { return m_decodingOverride; }
    DecodingMode decodingInForce(DecodingMode userMode) const
    {
        return m_decodingOverride.value_or(userMode);
    }
    QString userAgent() const { return m_userAgent; }
    bool blackFrameFallbackDone() const { return m_blackFrameFallbackDone; }

private:
    static bool isNetworkLike(PlaybackErrorCode code);

    int m_retryCount = 0;
    int m_fallbackStage = 0;
    std::optional<DecodingMode> m_decodingOverride;
    QString m_userAgent = QString::fromLatin1(kBrowserUserAgent);
    bool m_blackFrameFallbackDone = false;
};

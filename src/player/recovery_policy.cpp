/*
 * Turns each failure into one recovery step, using a retry counter and a fallback stage that only
 * rises until playbackStarted() or reset() clears it. Repeated network timeouts give delays of 2,
 * 4, 8 and 16 s, then the other User-Agent, one last retry and giving up.
 */
#include "player/recovery_policy.h"

namespace {
constexpr int kSoftwareDecoderStage = 1;
constexpr int kUserAgentStage = 2;
constexpr int kLastRetryStage = 3;
} // namespace

RecoveryStep RecoveryPolicy::next(PlaybackErrorCode code)
{
    if (isNetworkLike(code) && m_retryCount < kMaxRetries)
        return {RecoveryAction::backoffReconnect, kBackoffSeconds[m_retryCount++]};
    // From stage 1 on, a further decoder failure skips this step and moves on to the User-Agent.
    if (code == PlaybackErrorCode::decoderFailed && m_fallbackStage < kSoftwareDecoderStage) {
        m_fallbackStage = kSoftwareDecoderStage;
        m_decodingOverride = DecodingMode::software;
        return {RecoveryAction::softwareDecoder};
    }
    if (m_fallbackStage < kUserAgentStage) {
        m_fallbackStage = kUserAgentStage;
        m_userAgent = QString::fromLatin1(kFallbackUserAgent);
        return {RecoveryAction::otherUserAgent};
    }
    if (m_fallbackStage < kLastRetryStage) {
        m_fallbackStage = kLastRetryStage;
        return {RecoveryAction::lastRetry};
    }
    return {RecoveryAction::giveUp};
}

void RecoveryPolicy::playbackStarted()
{
    m_retryCount = 0;
    m_fallbackStage = 0;
}

void RecoveryPolicy::reset()
{
    *this = RecoveryPolicy();
}

bool RecoveryPolicy::takeBlackFrameFallback(DecodingMode userMode, bool playing, bool hasPicture)
{
    // The flag survives playbackStarted(), so this fallback is taken at most once until reset().
    if (m_blackFrameFallbackDone || !playing || hasPicture ||
        decodingInForce(userMode) == DecodingMode::software)
        return false;
    m_blackFrameFallbackDone = true;
    m_decodingOverride = DecodingMode::software;
    return true;
}

bool RecoveryPolicy::isNetworkLike(PlaybackErrorCode code)
{
    return code == PlaybackErrorCode::networkTimeout ||
           code == PlaybackErrorCode::serverUnreachable || code == PlaybackErrorCode::unknown;
}

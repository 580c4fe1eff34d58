#include "player/playback_tuning.h"

namespace PlaybackTuning {

namespace {
constexpr qint64 kMebibyte = qint64{1024} * 1024;
} // namespace

qint64 bufferBytes(StreamMode mode)
{
    switch (mode) {
    case StreamMode::lowLatency:
        return 4 * kMebibyte;
    case StreamMode::stability:
        return 64 * kMebibyte;
    case StreamMode::balanced:
        break;
    }
    return 32 * kMebibyte;
}

QString readAheadSeconds(StreamMode mode)
{
    switch (mode) {
    case StreamMode::lowLatency:
        return QStringLiteral("2");
    case StreamMode::stability:
        return QStringLiteral("15");
    case StreamMode::balanced:
        break;
    }
    return QStringLiteral("8");
}

QString hwdec(DecodingMode mode)
{
    switch (mode) {
    // "auto-safe" is the desktop's way to ask for hardware decoding: it tries the APIs known to
    // work (VA-API, NVDEC, ...) and falls back to software when none is available.
    case DecodingMode::hardware:
        return QStringLiteral("auto-safe");
    case DecodingMode::software:
        return QStringLiteral("no");
    case DecodingMode::auto_:
        break;
    }
    return QStringLiteral("auto");
}

} // namespace PlaybackTuning

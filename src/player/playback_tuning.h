#pragma once

#include "services/player_modes.h"

#include <QString>

// How the user's stream mode and decoding mode translate into libmpv option values.
namespace PlaybackTuning {

// "demuxer-max-bytes" and "demuxer-max-back-bytes"; fixed when an engine is created.
qint64 bufferBytes(StreamMode mode);
// "demuxer-readahead-secs".
QString readAheadSeconds(StreamMode mode);
// "hwdec".
QString hwdec(DecodingMode mode);

} // namespace PlaybackTuning

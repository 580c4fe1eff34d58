#pragma once

#include "services/player_modes.h"

#include <optional>

// Stream mode, decoding mode and the subtitle style.
class PlayerSettingsService
{
public:
    static constexpr auto kStreamModeKey = "stream_mode";
    static constexpr auto kDecodingModeKey = "decoding_mode";
    static constexpr auto kSubEnabledKey = "sub_enabled";
    static constexpr auto kSubSizeKey = "sub_size";
    static constexpr auto kSubColorKey = "sub_color";
    static constexpr auto kSubBgColorKey = "sub_bg_color";

    static StreamMode getStreamMode();
    static void setStreamMode(StreamMode mode);
    static DecodingMode getDecodingMode();
    static void setDecodingMode(DecodingMode mode);

    // The stored style; nothing when a stored colour is not hexadecimal.
    static std::optional<SubtitleSettings> loadAll();
    static void setSubtitlesEnabled(bool value);
    static void setSubtitleSize(double size);
    static void setSubtitleColor(QRgb color);
    static void setSubtitleBgColor(QRgb color);

    // The first value, in declaration order, whose name equals `text`; else the default.
    static StreamMode streamModeFromName(const QString &text);
    static DecodingMode decodingModeFromName(const QString &text);
    static QString nameOf(StreamMode mode);
    static QString nameOf(DecodingMode mode);

    // Eight upper-case hexadecimal digits, alpha first.
    static QString colorToText(QRgb color);
    static std::optional<QRgb> colorFromText(const QString &text);
};

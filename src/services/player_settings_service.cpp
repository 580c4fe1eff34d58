/*
 * Reads and writes the player's modes and subtitle style as separate preferences, looking the
 * store up anew on each access. Modes are stored by name and colours as hexadecimal text, with
 * converters for both directions. Without a store, writes do nothing and reads give the defaults.
 * An unknown mode name falls back to a default, while an unreadable colour makes loadAll return
 * nothing.
 */
#include "services/player_settings_service.h"

#include "platform/logging_categories.h"
#include "platform/platform_registry.h"

namespace {

PreferenceStore *store()
{
    return PlatformRegistry::instance().preferences();
}

std::optional<QString> readText(const char *key)
{
    return store() ? store()->getText(QString::fromLatin1(key)) : std::nullopt;
}

void writeText(const char *key, const QString &value)
{
    if (store())
        store()->setText(QString::fromLatin1(key), value);
}

// -1 stands for both no text and an unknown name; the comparison is case-sensitive, so "Hardware"
// is not found.
int indexOfName(const QStringList &names, const std::optional<QString> &text)
{
    return text ? int(names.indexOf(*text)) : -1;
}

} // namespace

StreamMode PlayerSettingsService::streamModeFromName(const QString &text)
{
    const int index = indexOfName(streamModeNames(), text);
    // The cast holds only while streamModeNames keeps the enum's order: "stability" is at index 2
    // and becomes StreamMode(2).
    return index < 0 ? StreamMode::balanced : StreamMode(index);
}

DecodingMode PlayerSettingsService::decodingModeFromName(const QString &text)
{
    const int index = indexOfName(decodingModeNames(), text);
    return index < 0 ? DecodingMode::auto_ : DecodingMode(index);
}

QString PlayerSettingsService::nameOf(StreamMode mode)
{
    return streamModeNames().at(int(mode));
}

QString PlayerSettingsService::nameOf(DecodingMode mode)
{
    return decodingModeNames().at(int(mode));
}

StreamMode PlayerSettingsService::getStreamMode()
{
    return streamModeFromName(readText(kStreamModeKey).value_or(QString()));
}

void PlayerSettingsService::setStreamMode(StreamMode mode)
{
    writeText(kStreamModeKey, nameOf(mode));
}

DecodingMode PlayerSettingsService::getDecodingMode()
{
    return decodingModeFromName(readText(kDecodingModeKey).value_or(QString()));
}

void PlayerSettingsService::setDecodingMode(DecodingMode mode)
{
    writeText(kDecodingModeKey, nameOf(mode));
}

QString PlayerSettingsService::colorToText(QRgb color)
{
    // Padding to eight digits keeps a zero alpha in the text: 0x00FF00FF is written as "00FF00FF",
    // not "FF00FF".
    return QStringLiteral("%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<QRgb> PlayerSettingsService::colorFromText(const QString &text)
{
    bool ok = false;
    // Shorter text is accepted as the low digits, so "FF" gives 0x000000FF, blue with alpha 0;
    // "1FFFFFFFF" overflows 32 bits and fails.
    const quint32 value = text.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QRgb(value);
}

std::optional<SubtitleSettings> PlayerSettingsService::loadAll()
{
    SubtitleSettings settings;
    if (store()) {
        settings.enabled = store()->getBool(QString::fromLatin1(kSubEnabledKey)).value_or(true);
        settings.size = store()->getReal(QString::fromLatin1(kSubSizeKey)).value_or(18.0);
    }
    const std::optional<QRgb> text =
        colorFromText(readText(kSubColorKey).value_or(QStringLiteral("FFFFFFFF")));
    const std::optional<QRgb> background =
        colorFromText(readText(kSubBgColorKey).value_or(QStringLiteral("99000000")));
    // One bad colour discards the whole style, switch and size included; a missing key is no
    // error, since its default was parsed instead.
    if (!text || !background) {
        qCInfo(lcService).noquote() << "Subtitle settings error: stored colour is not hexadecimal";
        return std::nullopt;
    }
    settings.textColor = *text;
    settings.backgroundColor = *background;
    return settings;
}

void PlayerSettingsService::setSubtitlesEnabled(bool value)
{
    if (store())
        store()->setBool(QString::fromLatin1(kSubEnabledKey), value);
}

void PlayerSettingsService::setSubtitleSize(double size)
{
    if (store())
        store()->setReal(QString::fromLatin1(kSubSizeKey), size);
}

void PlayerSettingsService::setSubtitleColor(QRgb color)
{
    writeText(kSubColorKey, colorToText(color));
}

void PlayerSettingsService::setSubtitleBgColor(QRgb color)
{
    writeText(kSubBgColorKey, colorToText(color));
}

#pragma once

#include <QString>
#include <QStringList>

// Generates the demo clips and logos with ffmpeg, once; files already present are kept.
class DemoMediaGenerator
{
public:
    static constexpr int logoCount = 8;

    explicit DemoMediaGenerator(const QString &mediaDir);

    // ffmpeg from PATH, or empty when it is not installed.
    static QString findFfmpeg();
    // Returns an empty text on success, otherwise what went wrong.
    QString generate();

private:
    QString makeClip(const QString &name, const QString &videoSource, int toneHz);
    QString makeRadio();
    QString makeMultiLanguage();
    QString makeLogo(int index);
    QString remuxToTransportStream(const QString &mp4Name, const QString &tsName);
    QString run(const QString &target, QStringList arguments);

    QString m_mediaDir;
    QString m_ffmpeg;
};

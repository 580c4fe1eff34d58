/*
 * Creates the demo clips, radio stream, two-language film and logos by running ffmpeg on synthetic
 * sources. The work goes through generate, which calls one maker after another; each maker builds
 * an argument list and hands it to run, which starts the process and moves the finished file into
 * place. Makers report failure as a message and success as an empty string, and the first message
 * ends the whole run. Files that already exist are skipped, so a repeated call continues where a
 * failed one stopped.
 */
#include "demo_media_generator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <functional>

namespace {

// Existing files are kept by name, so a new length only shows after the old media has been
// deleted.
constexpr int clipSeconds = 6;
// Applies to each ffmpeg command separately, not to the whole generation.
constexpr int ffmpegTimeoutMs = 120'000;
constexpr int logoSize = 128;
const QString videoSize = QStringLiteral("854x480");
const QStringList logoColours = {QStringLiteral("0xe53935"), QStringLiteral("0x1e88e5"),
                                 QStringLiteral("0x43a047"), QStringLiteral("0xfb8c00"),
                                 QStringLiteral("0x8e24aa"), QStringLiteral("0x00acc1"),
                                 QStringLiteral("0xfdd835"), QStringLiteral("0x6d4c41")};

// For "testsrc2" this yields testsrc2=size=854x480:rate=25:duration=6. Video and tone share
// clipSeconds, so both tracks end together.
QString lavfiVideo(const QString &source)
{
    return QStringLiteral("%1=size=%2:rate=25:duration=%3").arg(source, videoSize).arg(clipSeconds);
}

QString lavfiTone(int hz)
{
    return QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=%2")
        .arg(hz)
        .arg(clipSeconds);
}

// A keyframe interval of 25 at 25 frames per second means at least one keyframe each second, which
// gives players frequent points to start or seek from.
QStringList h264Aac()
{
    return {QStringLiteral("-c:v"),      QStringLiteral("libx264"),  QStringLiteral("-preset"),
            QStringLiteral("ultrafast"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-g"),        QStringLiteral("25"),       QStringLiteral("-c:a"),
            QStringLiteral("aac"),       QStringLiteral("-b:a"),     QStringLiteral("96k")};
}

} // namespace

// The ffmpeg path is looked up once here, so this object does not notice a later installation.
DemoMediaGenerator::DemoMediaGenerator(const QString &mediaDir)
    : m_mediaDir(mediaDir), m_ffmpeg(findFfmpeg())
{}

QString DemoMediaGenerator::findFfmpeg()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

QString DemoMediaGenerator::generate()
{
    // Checked before anything else, so a missing ffmpeg is reported even when all the media
    // already exists.
    if (m_ffmpeg.isEmpty())
        return QStringLiteral(
            "ffmpeg was not found on PATH; install ffmpeg to create the demo media");
    // The logos folder is created up front because run moves files into it but makes no
    // directories.
    if (!QDir().mkpath(m_mediaDir + QStringLiteral("/logos")))
        return QStringLiteral("cannot create the media directory");
    const QList<std::function<QString()>> steps = {
        [this] { return makeClip(QStringLiteral("clip_a"), QStringLiteral("testsrc2"), 440); },
        [this] { return makeClip(QStringLiteral("clip_b"), QStringLiteral("smptebars"), 660); },
        [this] { return makeClip(QStringLiteral("clip_c"), QStringLiteral("testsrc"), 880); },
        [this] { return makeRadio(); },
        [this] { return makeMultiLanguage(); },
    };
    for (const auto &step : steps) {
        QString error = step();
        if (!error.isEmpty())
            return error;
    }
    for (int index = 0; index < logoCount; ++index) {
        QString error = makeLogo(index);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

// Expects the target relative to the media directory and the arguments without an output, which is
// added last, where ffmpeg expects it.
QString DemoMediaGenerator::run(const QString &target, QStringList arguments)
{
    const QString path = m_mediaDir + QLatin1Char('/') + target;
    if (QFileInfo::exists(path))
        return {};
    // Written under a temporary name first so an interrupted run never leaves a broken file behind.
    const QString partial = m_mediaDir + QStringLiteral("/partial-") + QFileInfo(target).fileName();
    // With -nostdin ffmpeg does not wait for console input, and -y lets it overwrite a partial
    // file left by an earlier run.
    arguments.prepend(QStringLiteral("-nostdin"));
    arguments.prepend(QStringLiteral("-y"));
    arguments << partial;
    QProcess process;
    // ffmpeg writes its messages to standard error, so the channels are merged for readAll to pick
    // them up.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(m_ffmpeg, arguments);
    // A failed start, a timeout, a crash and a non-zero exit code all end here. The exit code is
    // read last because it means nothing after a crash.
    if (!process.waitForFinished(ffmpegTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        QFile::remove(partial);
        // Only the last 400 characters are kept, since ffmpeg prints its banner first and the
        // error near the end. Both values go into one arg call, so a percent sign in the output is
        // not taken for a placeholder.
        return QStringLiteral("ffmpeg failed to create %1: %2")
            .arg(target, QString::fromLocal8Bit(process.readAll()).trimmed().right(400));
    }
    if (!QFile::rename(partial, path))
        return QStringLiteral("cannot move the generated %1 into place").arg(target);
    return {};
}

// The .mp4 must come first because the .ts is made from it. If the .mp4 already exists, run
// returns at once and a missing .ts is still created.
QString DemoMediaGenerator::makeClip(const QString &name, const QString &videoSource, int toneHz)
{
    const QString mp4 = name + QStringLiteral(".mp4");
    QStringList arguments = {QStringLiteral("-f"), QStringLiteral("lavfi"),
                             QStringLiteral("-i"), lavfiVideo(videoSource),
                             QStringLiteral("-f"), QStringLiteral("lavfi"),
                             QStringLiteral("-i"), lavfiTone(toneHz)};
    arguments << h264Aac() << QStringLiteral("-movflags") << QStringLiteral("+faststart")
              << QStringLiteral("-f") << QStringLiteral("mp4");
    QString error = run(mp4, arguments);
    if (!error.isEmpty())
        return error;
    return remuxToTransportStream(mp4, name + QStringLiteral(".ts"));
}

// Copies the encoded streams into the other container without encoding again, so both files hold
// the same picture and sound.
QString DemoMediaGenerator::remuxToTransportStream(const QString &mp4Name, const QString &tsName)
{
    return run(tsName,
               {QStringLiteral("-i"), m_mediaDir + QLatin1Char('/') + mp4Name, QStringLiteral("-c"),
                QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("mpegts")});
}

// Audio only. The inner factor swings between 220 and 440 every three seconds, which gives two
// sweeps in a six-second file.
QString DemoMediaGenerator::makeRadio()
{
    return run(QStringLiteral("radio.ts"),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                QStringLiteral("aevalsrc=0.3*sin(2*PI*(330+110*sin(2*PI*t/3))*t):s=48000:d=%1")
                    .arg(clipSeconds),
                QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
                QStringLiteral("96k"), QStringLiteral("-f"), QStringLiteral("mpegts")});
}

QString DemoMediaGenerator::makeMultiLanguage()
{
    // A helper input that is rewritten on each call and removed again whether or not ffmpeg
    // succeeds.
    const QString subtitles = m_mediaDir + QStringLiteral("/subtitles.srt");
    QFile file(subtitles);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("cannot write the demo subtitles");
    file.write("1\n00:00:00,500 --> 00:00:02,500\nWelcome to the Tavrin demo.\n\n"
               "2\n00:00:03,000 --> 00:00:05,500\nTwo audio languages: English and German.\n\n");
    file.close();
    // The -map numbers follow the order of the inputs: 0 is the picture, 1 and 2 the tones, 3 the
    // subtitles. The mapping is needed because ffmpeg would otherwise choose just one audio track.
    QStringList arguments = {QStringLiteral("-f"),   QStringLiteral("lavfi"),
                             QStringLiteral("-i"),   lavfiVideo(QStringLiteral("testsrc2")),
                             QStringLiteral("-f"),   QStringLiteral("lavfi"),
                             QStringLiteral("-i"),   lavfiTone(440),
                             QStringLiteral("-f"),   QStringLiteral("lavfi"),
                             QStringLiteral("-i"),   lavfiTone(550),
                             QStringLiteral("-i"),   subtitles,
                             QStringLiteral("-map"), QStringLiteral("0:v"),
                             QStringLiteral("-map"), QStringLiteral("1:a"),
                             QStringLiteral("-map"), QStringLiteral("2:a"),
                             QStringLiteral("-map"), QStringLiteral("3:s")};
    // The language tags count output tracks, so the 440 Hz tone becomes English and the 550 Hz
    // tone German.
    arguments << h264Aac()
              << QStringList{QStringLiteral("-c:s"),
                             QStringLiteral("srt"),
                             QStringLiteral("-metadata:s:a:0"),
                             QStringLiteral("language=eng"),
                             QStringLiteral("-metadata:s:a:1"),
                             QStringLiteral("language=deu"),
                             QStringLiteral("-metadata:s:s:0"),
                             QStringLiteral("language=eng"),
                             QStringLiteral("-f"),
                             QStringLiteral("matroska")};
    QString error = run(QStringLiteral("multilang.mkv"), arguments);
    QFile::remove(subtitles);
    return error;
}

QString DemoMediaGenerator::makeLogo(int index)
{
    // The size fills both %2 markers, giving 128x128. The box is fixed at 24 + 80 + 24 = 128 and
    // only stays centred while logoSize is 128.
    const QString source =
        QStringLiteral("color=c=%1:s=%2x%2,drawbox=x=24:y=24:w=80:h=80:color=white@0.7:t=10")
            .arg(logoColours.at(index % logoColours.size()))
            .arg(logoSize);
    // The colour source has no end of its own, so one frame is requested explicitly.
    return run(QStringLiteral("logos/logo_%1.png").arg(index),
               {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), source,
                QStringLiteral("-frames:v"), QStringLiteral("1"), QStringLiteral("-f"),
                QStringLiteral("image2")});
}

/*
 * Builds a JSON channel list by appending text straight to a byte array. generate() passes one
 * seeded Writer through all entries, so every random choice comes from a single stream: adding,
 * removing or reordering a draw changes what follows it. The entry's position, serial, goes into
 * its name and keeps names distinct.
 */
#include "channel_reply_generator.h"

#include <QString>
#include <QStringList>
#include <cmath>
#include <iterator>
#include <random>

namespace {

constexpr int kCategories = 400;
constexpr int kRequiredFields = 3; // name, contentType, url
constexpr int kMaxFields = 12;

const QStringList kNameParts[] = {
    {"News", "Sport", "Cinema", "Kids", "Music", "Documentary", "Family", "Action", "Comedy",
     "Drama"},
    {"Новости", "Спорт", "Кино", "Музыка", "Детский", "Первый"},
    {"الجزيرة", "أخبار", "رياضة", "أفلام", "مسلسلات", "العربية"},
    {"Ειδήσεις", "Αθλητικά", "Ταινίες"},
    {"新闻", "体育", "电影", "音乐", "综艺"},
    {"Haberler Türk", "Çocuk", "Müzik", "Belgesel"},
};
const QStringList kDecorations = {"", "", "", " HD", " FHD", " 4K", " ⚽", " 🎬", " +1"};
const QStringList kCountries = {"UK", "DE", "FR", "AR", "TR", "RU",
                                "US", "IN", "ES", "IT", "GR", "CN"};
const QStringList kGenres = {"Action", "Drama",   "Comedy",  "Horror",
                             "Sci-Fi", "Romance", "Thriller"};

class Writer
{
public:
    explicit Writer(quint32 seed) : m_random(seed) {}

    int uniform(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    double unit() { return std::uniform_real_distribution<double>(0, 1)(m_random); }
    // Takes plain arrays and QStringList alike through std::size. The list must not be empty, or
    // the upper bound becomes -1, and must outlive the returned reference.
    template<typename List> const auto &pick(const List &list)
    {
        return list[uniform(0, int(std::size(list)) - 1)];
    }

    // Category sizes fall off steeply: the first few hold most entries.
    QString category()
    {
        // Cubing pulls the draw towards zero: 0.5 becomes 0.125 and gives index 50, "FR | Drama
        // 50", so about half the draws land in the first 50 categories.
        const int index = int(std::pow(unit(), 3.0) * kCategories);
        return QStringLiteral("%1 | %2 %3")
            .arg(kCountries.at(index % kCountries.size()), kGenres.at(index % kGenres.size()))
            .arg(index);
    }

    QString name(int serial)
    {
        // The list is drawn before the word, so the three Greek words together are as likely as
        // the ten English ones.
        const QStringList &parts = pick(kNameParts);
        return QStringLiteral("%1 %2%3").arg(pick(parts)).arg(serial).arg(pick(kDecorations));
    }

private:
    std::mt19937 m_random;
};

// Starts with a comma, so the object must already hold a member. The value is not escaped and must
// contain no quotes or backslashes.
void field(QByteArray &out, const char *key, const QString &value)
{
    out += ",\"";
    out += key;
    out += "\":\"";
    out += value.toUtf8();
    out += '"';
}

void field(QByteArray &out, const char *key, qint64 value)
{
    out += ",\"";
    out += key;
    out += "\":";
    out += QByteArray::number(value);
}

void writeEntry(QByteArray &out, Writer &writer, int serial)
{
    const double roll = writer.unit();
    const char *kind = roll < 0.6 ? "live" : roll < 0.9 ? "movie" : "series";
    const QString host = QStringLiteral("http://line.example-iptv.tv:8080");
    // kind is a char pointer, so QLatin1String is needed to compare text and not addresses. Series
    // keep the key with an empty value.
    const QString url = kind == QLatin1String("series")
                            ? QString()
                            : QStringLiteral("%1/%2/u812/p455/%3.%4")
                                  .arg(host, kind == QLatin1String("live") ? "live" : "movie")
                                  .arg(serial)
                                  .arg(kind == QLatin1String("live") ? "ts" : "mkv");
    out += "{\"name\":\"";
    out += writer.name(serial).toUtf8();
    out += "\",\"contentType\":\"";
    out += kind;
    out += '"';
    field(out, "url", url);

    const int extra = writer.uniform(0, kMaxFields - kRequiredFields);
    int written = 0;
    // Each call counts, whether or not it grants a field, so optional fields fill in source order:
    // extra = 4 gives a live entry category, logo, tvg_id and num, seven fields in all.
    const auto more = [&] { return written++ < extra; };
    if (more())
        field(out, "category", writer.category());
    if (more())
        field(out, "logo", QStringLiteral("http://logos.example-iptv.tv/%1.png").arg(serial));
    if (kind == QLatin1String("live")) {
        if (more())
            field(out, "tvg_id", QStringLiteral("ch%1.example").arg(serial));
        if (more())
            field(out, "num", serial);
        if (more())
            field(out, "epg_channel_id", QStringLiteral("epg-%1").arg(serial));
    } else {
        if (more())
            field(out, "id", 100000 + serial);
        if (more())
            field(out, "rating", QString::number(writer.uniform(10, 99) / 10.0));
        if (more())
            field(out, "genre", writer.pick(kGenres));
        if (more())
            field(out, "plot",
                  QStringLiteral("A story of %1 and the long road home.").arg(writer.name(serial)));
    }
    if (more())
        field(out, "added", 1'600'000'000 + writer.uniform(0, 90'000'000));
    if (more())
        field(out, "container_extension", QStringLiteral("mkv"));
    if (more())
        field(out, "tv_archive", writer.uniform(0, 1));
    // The ninth optional field for live entries but the tenth for others, so with extra at most 9
    // only live ones get it.
    if (more())
        field(out, "direct_source", QString());
    out += '}';
}

} // namespace

QByteArray ChannelReplyGenerator::generate(int entries, quint32 seed)
{
    Writer writer(seed);
    QByteArray out;
    // Widened before multiplying: ten million entries at 260 bytes would overflow an int.
    out.reserve(qsizetype(entries) * 260);
    out += "{\"success\":true,\"channels\":[";
    for (int serial = 0; serial < entries; ++serial) {
        if (serial > 0)
            out += ',';
        writeEntry(out, writer, serial);
    }
    out += "]}";
    return out;
}

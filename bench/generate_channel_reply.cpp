/*
 * Builds a whole generated reply in memory from a count and an optional seed, then writes it out
 * in one call.
 */
#include "channel_reply_generator.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Writes a channels reply of N entries to standard output:
//   generate_channel_reply 200000 [seed] > channels.json
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool valid = arguments.size() >= 2;
    // toInt clears valid for text that is not a number, so the test below catches a missing,
    // malformed or negative count.
    const int entries = valid ? arguments.at(1).toInt(&valid) : 0;
    if (!valid || entries < 0) {
        QTextStream(stderr) << "usage: generate_channel_reply ENTRIES [SEED]\n";
        return 2;
    }
    const quint32 seed = arguments.size() >= 3 ? arguments.at(2).toUInt() : 1;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    out.write(ChannelReplyGenerator::generate(entries, seed));
    return 0;
}

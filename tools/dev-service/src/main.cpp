/*
 * Starts the service and turns failures into exit codes: 2 for bad options, 1 for what goes wrong
 * later. After parsing, the data directory is made, demo content is laid down if asked for, and
 * the service is bound and run until a signal stops it. The order matters: the umask precedes the
 * first file made here, the signals are blocked before the service exists, and the port is
 * published only after binding succeeded.
 */
#include "allocator_tuning.h"
#include "database.h"
#include "demo_catalogue.h"
#include "demo_media_generator.h"
#include "service.h"
#include "service_options.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>

namespace {

constexpr int usageError = 2;
constexpr int startError = 1;

int fail(int code, const QString &message)
{
    std::fprintf(stderr, "tavrin-dev-service: %s\n", qPrintable(message));
    return code;
}

// QSaveFile writes to a temporary file and renames it on commit, so a process polling for the path
// does not read half a number. A failed write also makes commit return false.
bool writePortFile(const QString &path, int port)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(port) + '\n');
    return file.commit();
}

QString prepareDemo(const QString &dataDir)
{
    QString error = DemoMediaGenerator(dataDir + QStringLiteral("/media")).generate();
    if (!error.isEmpty())
        return error;
    // This Database is destroyed on return, before main constructs the Service.
    Database database(dataDir + QStringLiteral("/service.sqlite3"));
    DemoCatalogue(database).createIfMissing();
    return {};
}

// Termination terminationSignals are taken by one thread with sigwait, so stopping never runs
// inside a signal handler.
sigset_t blockTerminationSignals()
{
    sigset_t terminationSignals;
    sigemptyset(&terminationSignals);
    sigaddset(&terminationSignals, SIGINT);
    sigaddset(&terminationSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &terminationSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    return terminationSignals;
}

} // namespace

int main(int argc, char *argv[])
{
    AllocatorTuning::apply();
    QCoreApplication application(argc, argv);
    QString error;
    const std::optional<ServiceOptions> options =
        ServiceOptions::parse(application.arguments(), &error);
    if (!options)
        return fail(usageError, error);
    // The database holds device passwords and the log request details: keep them private to this
    // user.
    umask(S_IRWXG | S_IRWXO);
    if (!QDir().mkpath(options->m_dataDir))
        return fail(startError, QStringLiteral("cannot create the data directory"));
    try {
        if (options->m_demo) {
            const QString demoError = prepareDemo(options->m_dataDir);
            if (!demoError.isEmpty())
                return fail(startError, QStringLiteral("demo: ") + demoError);
        }
        // A new thread inherits the signal mask of its creator, so blocking here covers the
        // threads started below and leaves both signals to sigwait.
        const sigset_t terminationSignals = blockTerminationSignals();
        Service service(*options);
        const int port = service.bind();
        if (port < 0)
            return fail(
                startError,
                QStringLiteral("cannot listen on %1:%2").arg(options->m_host).arg(options->m_port));
        if (!options->m_portFile.isEmpty() && !writePortFile(options->m_portFile, port))
            return fail(startError, QStringLiteral("cannot write the port file"));
        std::printf("listening on http://%s:%d\n", qPrintable(options->m_host), port);
        // Stdout is fully buffered when it is a pipe, so a parent process could wait in vain for
        // this line without the flush.
        std::fflush(stdout);
        std::thread([&service, terminationSignals] {
            int received = 0;
            sigwait(&terminationSignals, &received);
            service.stop();
        }).detach();
        return service.run() ? 0 : startError;
    } catch (const std::exception &exception) {
        return fail(startError, QString::fromUtf8(exception.what()));
    }
}

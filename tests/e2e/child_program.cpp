/*
 * Runs one child process and gathers its merged output as it arrives; starting and stopping both
 * block the caller.
 */
#include "child_program.h"

#include <QDebug>

namespace {

constexpr int kGraceMs = 10'000;

} // namespace

ChildProgram::ChildProgram(QString name) : m_name(std::move(name))
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_process, &QProcess::readyRead, &m_process,
                     [this] { m_output += m_process.readAll(); });
}

ChildProgram::~ChildProgram()
{
    if (running() && !stop())
        qWarning().noquote() << m_name << "had to be killed";
}

void ChildProgram::start(const QString &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    m_process.setProcessEnvironment(environment);
    m_process.start(program, arguments);
    // A failed start is not reported here; callers see it through running().
    m_process.waitForStarted();
}

bool ChildProgram::stop()
{
    if (!running())
        return true;
    m_process.terminate();
    if (m_process.waitForFinished(kGraceMs))
        return true;
    m_process.kill();
    // Waits again after the kill so the process is really gone before false is returned.
    m_process.waitForFinished();
    return false;
}

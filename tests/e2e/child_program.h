#pragma once

#include <QProcess>
#include <QString>

// A program the test starts. It is always stopped again: gently with SIGTERM first, killed
// only when it does not end in time, and waited for so that nothing outlives the test.
class ChildProgram
{
public:
    explicit ChildProgram(QString name);
    ~ChildProgram();
    ChildProgram(const ChildProgram &) = delete;
    ChildProgram &operator=(const ChildProgram &) = delete;

    void start(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment);
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    qint64 processId() const { return m_process.processId(); }
    // Returns whether the program ended by itself after SIGTERM, within the grace time.
    bool stop();
    // Standard output and error so far, for diagnosing a failure.
    QString output() const { return QString::fromLocal8Bit(m_output); }

private:
    QString m_name;
    QProcess m_process;
    QByteArray m_output;
};

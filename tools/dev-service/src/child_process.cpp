/*
 * Runs one program at a time and gives its standard output to the owner through a pipe. start()
 * forks and keeps the process id and the pipe's read end; stop(), also run by the destructor,
 * closes the pipe, then kills and reaps the program.
 */
#include "child_process.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::~ChildProcess()
{
    stop();
}

bool ChildProcess::start(const std::vector<std::string> &arguments)
{
    if (arguments.empty() || m_pid > 0)
        return false;
    std::vector<char *> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    // execvp needs the null at the end.
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec: the parent has other threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDIN_FILENO);
        dup2(devNull, STDERR_FILENO);
        // The copy made by dup2 lacks O_CLOEXEC, so it survives the exec.
        dup2(pipeEnds[1], STDOUT_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // With this end open here, the reader would never see the end of the output.
    close(pipeEnds[1]);
    m_pid = pid;
    m_output = pipeEnds[0];
    return true;
}

void ChildProcess::stop()
{
    if (m_output >= 0) {
        close(m_output);
        m_output = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Without the wait the killed child would stay a zombie.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
}

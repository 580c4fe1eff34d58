#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// A program started with an argument list (never through a shell) whose standard output is read
// through a pipe; it is killed when this object goes away.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    bool start(const std::vector<std::string> &arguments);
    int outputDescriptor() const { return m_output; }
    void stop();

private:
    pid_t m_pid = -1;
    int m_output = -1;
};

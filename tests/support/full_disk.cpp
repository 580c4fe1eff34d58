/*
 * Lowers the soft file-size limit to zero and puts the saved limits back on destruction.
 */
#include "support/full_disk.h"

#include <csignal>

FullDisk::FullDisk()
{
    // By default an over-limit write raises SIGXFSZ and kills the process; ignored, the write
    // fails with EFBIG instead.
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_saved);
    rlimit none = m_saved;
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

FullDisk::~FullDisk()
{
    setrlimit(RLIMIT_FSIZE, &m_saved);
}

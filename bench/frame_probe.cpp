// Preloaded into a program under test (LD_PRELOAD) to record what it draws: at each buffer swap
// of its window, the time, the program's resident memory and a grid of sampled pixels go to the
// file named by TAVRIN_FRAME_LOG. The benchmark reads the file after the program has ended and
// decides which frame first showed the screen's content.

#include "frame_record.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>

namespace {

// Later frames no longer matter to a start-up measurement.
constexpr int kRecordedFrames = 400;
constexpr GLenum kReadFramebufferBinding = 0x8CAA; // GL_READ_FRAMEBUFFER_BINDING
constexpr GLenum kReadFramebuffer = 0x8CA8;        // GL_READ_FRAMEBUFFER

using SwapBuffers = void (*)(Display *, GLXDrawable);
using BindFramebuffer = void (*)(GLenum, GLuint);

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::int64_t residentKb()
{
    long pages = 0;
    long resident = 0;
    FILE *statm = std::fopen("/proc/self/statm", "r");
    if (!statm)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return std::int64_t(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

FILE *frameLog()
{
    static FILE *log = [] {
        const char *path = std::getenv("TAVRIN_FRAME_LOG");
        return path ? std::fopen(path, "wb") : nullptr;
    }();
    return log;
}

// Samples the back buffer, which holds the frame about to be shown.
void samplePicture(Display *display, GLXDrawable drawable, FrameRecord &record)
{
    unsigned int width = 0;
    unsigned int height = 0;
    glXQueryDrawable(display, drawable, GLX_WIDTH, &width);
    glXQueryDrawable(display, drawable, GLX_HEIGHT, &height);
    if (width == 0 || height == 0)
        return;
    static const auto bindFramebuffer = reinterpret_cast<BindFramebuffer>(
        glXGetProcAddress(reinterpret_cast<const GLubyte *>("glBindFramebuffer")));
    GLint readBinding = 0;
    glGetIntegerv(kReadFramebufferBinding, &readBinding);
    if (bindFramebuffer)
        bindFramebuffer(kReadFramebuffer, 0);
    std::vector<unsigned char> row(std::size_t(width) * 4);
    for (int y = 0; y < FrameRecord::kRows; ++y) {
        const auto line = GLint(std::size_t(y) * height / FrameRecord::kRows);
        glReadPixels(0, line, GLsizei(width), 1, GL_RGBA, GL_UNSIGNED_BYTE, row.data());
        for (int x = 0; x < FrameRecord::kColumns; ++x) {
            const std::size_t column = std::size_t(x) * width / FrameRecord::kColumns;
            for (int channel = 0; channel < 3; ++channel)
                record.samples[(std::size_t(y) * FrameRecord::kColumns + std::size_t(x)) * 3 +
                               std::size_t(channel)] = row[column * 4 + std::size_t(channel)];
        }
    }
    if (bindFramebuffer)
        bindFramebuffer(kReadFramebuffer, GLuint(readBinding));
}

void recordFrame(Display *display, GLXDrawable drawable)
{
    static int recorded = 0;
    FILE *log = frameLog();
    if (!log || recorded >= kRecordedFrames)
        return;
    ++recorded;
    FrameRecord record;
    record.monotonicNs = monotonicNs();
    record.residentKb = residentKb();
    samplePicture(display, drawable, record);
    std::fwrite(&record, sizeof record, 1, log);
    std::fflush(log);
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static const auto swap = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    recordFrame(display, drawable);
    swap(display, drawable);
}

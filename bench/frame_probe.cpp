// Preloaded into a program under test (LD_PRELOAD) to record what it draws: at each buffer swap
// of its window (OpenGL), or each picture it puts into its window through shared memory (Qt
// Quick's software renderer), the time, the program's resident memory and a grid of sampled
// pixels go to the file named by TAVRIN_FRAME_LOG. The benchmark reads the file after the program
// has ended and decides which frame first showed the screen's content.

#include "frame_record.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Later frames no longer matter to a start-up measurement.
constexpr int kRecordedFrames = 400;
constexpr GLenum kReadFramebufferBinding = 0x8CAA; // GL_READ_FRAMEBUFFER_BINDING
constexpr GLenum kReadFramebuffer = 0x8CA8;        // GL_READ_FRAMEBUFFER

using SwapBuffers = void (*)(Display *, GLXDrawable);
// The MIT-SHM request, as libxcb-shm exports it; its header is not needed for one function.
using ShmPutImage = xcb_void_cookie_t (*)(xcb_connection_t *, xcb_drawable_t, xcb_gcontext_t,
                                          std::uint16_t, std::uint16_t, std::uint16_t,
                                          std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t,
                                          std::int16_t, std::uint8_t, std::uint8_t, std::uint8_t,
                                          std::uint32_t, std::uint32_t);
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

void storeSample(FrameRecord &record, int row, int column, const unsigned char *rgb)
{
    for (int channel = 0; channel < 3; ++channel)
        record.samples[(std::size_t(row) * FrameRecord::kColumns + std::size_t(column)) * 3 +
                       std::size_t(channel)] = rgb[channel];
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
        for (int x = 0; x < FrameRecord::kColumns; ++x)
            storeSample(record, y, x, &row[std::size_t(x) * width / FrameRecord::kColumns * 4]);
    }
    if (bindFramebuffer)
        bindFramebuffer(kReadFramebuffer, GLuint(readBinding));
}

// Reads back what the X server now shows in the window: a picture put there is already on
// screen. Rows are counted from the bottom, as OpenGL reads them.
void sampleWindow(xcb_connection_t *connection, xcb_drawable_t drawable, FrameRecord &record)
{
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, drawable), nullptr);
    if (!geometry)
        return;
    const int width = geometry->width;
    const int height = geometry->height;
    std::free(geometry);
    xcb_get_image_reply_t *image =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, 0, 0,
                                          std::uint16_t(width), std::uint16_t(height), ~0U),
                            nullptr);
    if (!image)
        return;
    const unsigned char *pixels = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);
    // 24-bit windows come back as four bytes a pixel: blue, green, red, unused.
    if (width > 0 && height > 0 && length >= width * height * 4) {
        for (int y = 0; y < FrameRecord::kRows; ++y) {
            const int line = height - 1 - y * height / FrameRecord::kRows;
            for (int x = 0; x < FrameRecord::kColumns; ++x) {
                const unsigned char *pixel =
                    pixels + (std::size_t(line) * std::size_t(width) +
                              std::size_t(x) * std::size_t(width) / FrameRecord::kColumns) *
                                 4;
                const unsigned char rgb[3] = {pixel[2], pixel[1], pixel[0]};
                storeSample(record, y, x, rgb);
            }
        }
    }
    std::free(image);
}

template<typename Sample> void recordFrame(Sample sample)
{
    static int recorded = 0;
    FILE *log = frameLog();
    if (!log || recorded >= kRecordedFrames)
        return;
    ++recorded;
    FrameRecord record;
    record.monotonicNs = monotonicNs();
    record.residentKb = residentKb();
    sample(record);
    std::fwrite(&record, sizeof record, 1, log);
    std::fflush(log);
}

} // namespace

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static const auto swap = reinterpret_cast<SwapBuffers>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    recordFrame([&](FrameRecord &record) { samplePicture(display, drawable, record); });
    swap(display, drawable);
}

extern "C" xcb_void_cookie_t
xcb_shm_put_image(xcb_connection_t *connection, xcb_drawable_t drawable, xcb_gcontext_t context,
                  std::uint16_t totalWidth, std::uint16_t totalHeight, std::uint16_t sourceX,
                  std::uint16_t sourceY, std::uint16_t sourceWidth, std::uint16_t sourceHeight,
                  std::int16_t targetX, std::int16_t targetY, std::uint8_t depth,
                  std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment,
                  std::uint32_t offset)
{
    // Qt's platform plugin, and the library with it, is opened privately: not found by RTLD_NEXT.
    static const auto put = reinterpret_cast<ShmPutImage>(
        dlsym(dlopen("libxcb-shm.so.0", RTLD_NOW | RTLD_NOLOAD), "xcb_shm_put_image"));
    const xcb_void_cookie_t cookie =
        put(connection, drawable, context, totalWidth, totalHeight, sourceX, sourceY, sourceWidth,
            sourceHeight, targetX, targetY, depth, format, sendEvent, segment, offset);
    recordFrame([&](FrameRecord &record) { sampleWindow(connection, drawable, record); });
    return cookie;
}

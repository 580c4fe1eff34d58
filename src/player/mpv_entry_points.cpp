// libmpv's functions as the application calls them, each passing the call on to the library
// loaded on first use (MpvLibrary). Built into a library of its own whose symbols the
// application library does not export, so they never stand in for a libmpv of the process.
// Without a usable library an engine cannot be made: mpv_create() gives null, and the calls
// that need an instance never come.

#include "player/mpv_library.h"

#include <mpv/client.h>
#include <mpv/render.h>

namespace {

// The cast is unchecked, so the name and the function type must agree at each use. The result is
// null when the library could not be loaded or has no such symbol, and every caller below tests
// for that.
template<typename Function> Function resolve(const char *name)
{
    return reinterpret_cast<Function>(MpvLibrary::symbol(name));
}

} // namespace

extern "C" {

unsigned long mpv_client_api_version()
{
    // Looked up on the first call and then kept, a null result included, so a failed lookup is not
    // tried again. C++ makes the initialisation of a local static safe when several threads arrive
    // together. decltype takes the signature from libmpv's own header, and the lookup goes through
    // the loaded library's handle, so it finds libmpv's function rather than this one of the same
    // name.
    static const auto real = resolve<decltype(&mpv_client_api_version)>("mpv_client_api_version");
    // Zero gives generation 0 once shifted right by 16 bits.
    return real ? real() : 0;
}

const char *mpv_error_string(int error)
{
    static const auto real = resolve<decltype(&mpv_error_string)>("mpv_error_string");
    // A string literal, because callers of mpv_error_string() do not free what they get.
    return real ? real(error) : "libmpv unavailable";
}

void mpv_free(void *data)
{
    static const auto real = resolve<decltype(&mpv_free)>("mpv_free");
    // Memory that libmpv allocated has to go back to libmpv's own allocator, which is why this is
    // forwarded rather than replaced by free().
    if (real)
        real(data);
}

mpv_handle *mpv_create()
{
    static const auto real = resolve<decltype(&mpv_create)>("mpv_create");
    // Null is also how libmpv itself reports that creation failed, so callers need one check for
    // both cases.
    return real ? real() : nullptr;
}

mpv_handle *mpv_create_weak_client(mpv_handle *ctx, const char *name)
{
    static const auto real = resolve<decltype(&mpv_create_weak_client)>("mpv_create_weak_client");
    // Null on failure, as with mpv_create(), so the result needs its own check even when ctx is
    // valid.
    return real ? real(ctx, name) : nullptr;
}

int mpv_initialize(mpv_handle *ctx)
{
    static const auto real = resolve<decltype(&mpv_initialize)>("mpv_initialize");
    // libmpv's error codes are negative, so a caller testing for a result below zero sees a
    // missing library as an ordinary failure.
    return real ? real(ctx) : MPV_ERROR_UNINITIALIZED;
}

void mpv_destroy(mpv_handle *ctx)
{
    static const auto real = resolve<decltype(&mpv_destroy)>("mpv_destroy");
    // Gives up this one handle, whereas mpv_terminate_destroy() below also makes the player quit
    // and waits for it.
    if (real)
        real(ctx);
}

void mpv_terminate_destroy(mpv_handle *ctx)
{
    static const auto real = resolve<decltype(&mpv_terminate_destroy)>("mpv_terminate_destroy");
    if (real)
        real(ctx);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    static const auto real = resolve<decltype(&mpv_set_option_string)>("mpv_set_option_string");
    return real ? real(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    static const auto real = resolve<decltype(&mpv_command_async)>("mpv_command_async");
    // The array has to end with a null pointer, since no length is passed. An error returned here
    // means the command was not queued, so no reply event follows it.
    return real ? real(ctx, reply_userdata, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property(mpv_handle *ctx, const char *name, mpv_format format, void *data)
{
    static const auto real = resolve<decltype(&mpv_set_property)>("mpv_set_property");
    return real ? real(ctx, name, format, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_string(mpv_handle *ctx, const char *name, const char *data)
{
    static const auto real = resolve<decltype(&mpv_set_property_string)>("mpv_set_property_string");
    return real ? real(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name,
                           mpv_format format, void *data)
{
    static const auto real = resolve<decltype(&mpv_set_property_async)>("mpv_set_property_async");
    // The reply_userdata value is handed on untouched, as it is what matches the later reply event
    // to its request.
    return real ? real(ctx, reply_userdata, name, format, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_get_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name,
                           mpv_format format)
{
    static const auto real = resolve<decltype(&mpv_get_property_async)>("mpv_get_property_async");
    // After an error no reply arrives for this request, so a caller counting outstanding replies
    // must not wait for this one.
    return real ? real(ctx, reply_userdata, name, format) : MPV_ERROR_UNINITIALIZED;
}

char *mpv_get_property_string(mpv_handle *ctx, const char *name)
{
    static const auto real = resolve<decltype(&mpv_get_property_string)>("mpv_get_property_string");
    // A string from libmpv belongs to the caller and goes back through mpv_free(). Null stands for
    // a property that could not be read as well as for a missing library.
    return real ? real(ctx, name) : nullptr;
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name,
                         mpv_format format)
{
    static const auto real = resolve<decltype(&mpv_observe_property)>("mpv_observe_property");
    return real ? real(mpv, reply_userdata, name, format) : MPV_ERROR_UNINITIALIZED;
}

int mpv_request_log_messages(mpv_handle *ctx, const char *min_level)
{
    static const auto real =
        resolve<decltype(&mpv_request_log_messages)>("mpv_request_log_messages");
    return real ? real(ctx, min_level) : MPV_ERROR_UNINITIALIZED;
}

mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    static const auto real = resolve<decltype(&mpv_wait_event)>("mpv_wait_event");
    // Callers read the event without a null check, so there has to be one to point at. Zeroed, its
    // id is MPV_EVENT_NONE, which ends a loop that drains events. It is static because its address
    // outlives the call, and shared, so it must not be written to.
    static mpv_event none{};
    return real ? real(ctx, timeout) : &none;
}

void mpv_wakeup(mpv_handle *ctx)
{
    static const auto real = resolve<decltype(&mpv_wakeup)>("mpv_wakeup");
    if (real)
        real(ctx);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    static const auto real = resolve<decltype(&mpv_set_wakeup_callback)>("mpv_set_wakeup_callback");
    if (real)
        real(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    static const auto real =
        resolve<decltype(&mpv_render_context_create)>("mpv_render_context_create");
    // Without the library *res is left as it was, so the result has to be checked before the
    // context is used.
    return real ? real(res, mpv, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_set_update_callback(mpv_render_context *ctx, mpv_render_update_fn callback,
                                            void *callback_ctx)
{
    static const auto real = resolve<decltype(&mpv_render_context_set_update_callback)>(
        "mpv_render_context_set_update_callback");
    if (real)
        real(ctx, callback, callback_ctx);
}

uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    static const auto real =
        resolve<decltype(&mpv_render_context_update)>("mpv_render_context_update");
    // No flag set means no new frame to draw.
    return real ? real(ctx) : 0;
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    static const auto real =
        resolve<decltype(&mpv_render_context_render)>("mpv_render_context_render");
    return real ? real(ctx, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    static const auto real = resolve<decltype(&mpv_render_context_free)>("mpv_render_context_free");
    // libmpv requires the render context to be freed before the core it was created on is
    // destroyed.
    if (real)
        real(ctx);
}

} // extern "C"

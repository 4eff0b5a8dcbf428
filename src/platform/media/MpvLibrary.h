#pragma once

#include <mpv/client.h>
#include <mpv/render.h>

// The libmpv functions the player calls, loaded when the first player is made
// rather than when the program starts: libmpv brings some two hundred
// libraries with it, and loading them up front would delay the first window
// for a feature the user may not open. The members carry the functions' own
// names, so a call reads `Mpv().mpv_command(...)`.
struct MpvLibrary
{
#define PENWICK_MPV_FUNCTIONS(X)                                                                   \
    X(mpv_command)                                                                                 \
    X(mpv_command_ret)                                                                             \
    X(mpv_create)                                                                                  \
    X(mpv_error_string)                                                                            \
    X(mpv_free)                                                                                    \
    X(mpv_free_node_contents)                                                                      \
    X(mpv_get_property)                                                                            \
    X(mpv_get_property_string)                                                                     \
    X(mpv_hook_add)                                                                                \
    X(mpv_hook_continue)                                                                           \
    X(mpv_initialize)                                                                              \
    X(mpv_observe_property)                                                                        \
    X(mpv_render_context_create)                                                                   \
    X(mpv_render_context_free)                                                                     \
    X(mpv_render_context_render)                                                                   \
    X(mpv_render_context_set_update_callback)                                                      \
    X(mpv_render_context_update)                                                                   \
    X(mpv_set_option_string)                                                                       \
    X(mpv_set_property)                                                                            \
    X(mpv_set_property_string)                                                                     \
    X(mpv_set_wakeup_callback)                                                                     \
    X(mpv_terminate_destroy)                                                                       \
    X(mpv_wait_event)

#define PENWICK_MPV_MEMBER(name) decltype(&::name) name = nullptr;
    PENWICK_MPV_FUNCTIONS(PENWICK_MPV_MEMBER)
#undef PENWICK_MPV_MEMBER
};

// The loaded library; loads it on the first call (thread-safe). Throws
// EVideoPlayerError when libmpv or one of its functions cannot be found.
const MpvLibrary &Mpv();

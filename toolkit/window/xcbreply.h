#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

// An xcb reply is the caller's to free; owned here, it is freed once on
// every path.
namespace X11Server {

struct ReplyFree {
    void operator()(void *reply) const { std::free(reply); }
};

template <typename T> using Reply = std::unique_ptr<T, ReplyFree>;

template <typename T> Reply<T> Owned(T *reply)
{
    return Reply<T>(reply);
}

// The 32-bit items (atoms, cardinals, windows) of a window property asked
// for with `cookie`; empty where it is absent or of another type.
inline std::vector<std::uint32_t> PropertyValues(xcb_connection_t *connection,
                                                 xcb_get_property_cookie_t cookie)
{
    const auto reply = Owned(xcb_get_property_reply(connection, cookie, nullptr));
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window's property of 32-bit items, at most `count` of them.
inline std::vector<std::uint32_t> PropertyValues(xcb_connection_t *connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type,
                                                 std::uint32_t count)
{
    return PropertyValues(connection,
                          xcb_get_property(connection, 0, window, property, type, 0, count));
}

} // namespace X11Server

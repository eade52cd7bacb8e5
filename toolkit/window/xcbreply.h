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

// A window's property of 32-bit items (atoms, cardinals, windows), at most
// `count` of them; empty where it is absent or of another type.
inline std::vector<std::uint32_t> PropertyValues(xcb_connection_t *connection, xcb_window_t window,
                                                 xcb_atom_t property, xcb_atom_t type,
                                                 std::uint32_t count)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr));
    if (reply == nullptr || reply->format != 32)
        return {};
    const auto *values = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

} // namespace X11Server

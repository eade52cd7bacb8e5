#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The desktop's settings as an X settings manager (GNOME's, MATE's, Xfce's
// settings daemon) publishes them: the _XSETTINGS_SETTINGS property of the
// manager's window, in the freedesktop.org XSETTINGS format. The property
// comes from another program, so nothing in it is trusted.

struct XSettingColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;
    std::uint16_t alpha = 0;

    bool operator==(const XSettingColor &) const = default;
};

using XSetting = std::variant<std::int32_t, std::string, XSettingColor>;
using XSettings = std::map<std::string, XSetting, std::less<>>;

// The settings of a property's value; nothing when the value is not a
// well-formed property (too short for what it announces, an unknown type, a
// name given twice). Never reads outside `data`.
std::optional<XSettings> ParseXSettings(std::span<const std::uint8_t> data);

// One setting of a given type, if it is there with that type.
std::optional<std::int32_t> IntegerSetting(const XSettings &settings, std::string_view name);
std::optional<std::string> StringSetting(const XSettings &settings, std::string_view name);

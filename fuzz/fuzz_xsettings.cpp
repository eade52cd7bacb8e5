// Feeds the desktop settings reader whatever a hostile or broken settings
// manager might publish. Beyond not crashing or reading out of bounds, a
// property it accepts must say the same once written out again: the reader
// neither invents settings nor loses or changes one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "xsettings.h"

namespace {

void Card32(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Card16(std::vector<std::uint8_t> &out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Padded(std::vector<std::uint8_t> &out, const std::string &text)
{
    out.insert(out.end(), text.begin(), text.end());
    while (out.size() % 4 != 0)
        out.push_back(0);
}

// The settings as a least-significant-byte-first property.
std::vector<std::uint8_t> Written(const XSettings &settings)
{
    std::vector<std::uint8_t> out = {0, 0, 0, 0};
    Card32(out, 0);
    Card32(out, static_cast<std::uint32_t>(settings.size()));
    for (const auto &[name, value] : settings) {
        out.push_back(static_cast<std::uint8_t>(value.index()));
        out.push_back(0);
        Card16(out, static_cast<std::uint16_t>(name.size()));
        Padded(out, name);
        Card32(out, 0);
        if (const auto *number = std::get_if<std::int32_t>(&value)) {
            Card32(out, static_cast<std::uint32_t>(*number));
        } else if (const auto *text = std::get_if<std::string>(&value)) {
            Card32(out, static_cast<std::uint32_t>(text->size()));
            Padded(out, *text);
        } else {
            const auto &colour = std::get<XSettingColor>(value);
            for (const std::uint16_t part : {colour.red, colour.blue, colour.green, colour.alpha})
                Card16(out, part);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto settings = ParseXSettings(std::span<const std::uint8_t>(data, size));
    if (!settings)
        return 0;
    const auto again = ParseXSettings(Written(*settings));
    if (!again || *again != *settings)
        std::abort();
    return 0;
}

/*
 * Decodes the bytes of a settings property into a name-to-value map and answers typed lookups in
 * it. ParseXSettings takes the byte order from the first byte, then lets one Reader walk the
 * header and the settings in sequence. A failed read yields zero or an empty string instead of
 * reporting an error, so the parser asks Failed() before it stores a setting or returns. The
 * result is all or nothing: one bad setting discards those already read.
 */
#include "xsettings.h"

#include <cstddef>

namespace {

// The byte orders of the X protocol.
constexpr std::uint8_t LsbFirst = 0;
constexpr std::uint8_t MsbFirst = 1;

enum class SettingType : std::uint8_t { Integer = 0, String = 1, Color = 2 };

// Reads the property front to back; every read checks that the bytes are
// there, and once one fails the reader stays failed.
class Reader
{
public:
    Reader(std::span<const std::uint8_t> data, bool msbFirst)
        : m_data(data)
        , m_msbFirst(msbFirst)
    { }

    bool Failed() const { return m_failed; }
    std::size_t Remaining() const { return m_data.size() - m_at; }

    void Skip(std::size_t count)
    {
        if (!Take(count))
            return;
        m_at += count;
    }

    std::uint8_t Card8()
    {
        if (!Take(1))
            return 0;
        return m_data[m_at++];
    }

    std::uint16_t Card16()
    {
        const std::uint32_t value = Number(2);
        return static_cast<std::uint16_t>(value);
    }

    std::uint32_t Card32() { return Number(4); }

    // A string of `length` bytes followed by its padding to four bytes.
    std::string PaddedString(std::uint32_t length)
    {
        // Rounds up to a multiple of four: 5 becomes (5 + 3) & ~3 = 8, while 8 stays 8. The
        // padding must be present too, even after the last string.
        const std::size_t padded = (std::size_t{length} + 3) & ~std::size_t{3};
        if (!Take(padded))
            return {};
        std::string text(reinterpret_cast<const char *>(m_data.data() + m_at), length);
        m_at += padded;
        return text;
    }

private:
    // Checks that the bytes are there but does not advance; callers move m_at themselves
    // afterwards. m_at therefore never passes the end, and the subtraction in Remaining() cannot
    // wrap.
    bool Take(std::size_t count)
    {
        if (m_failed || count > Remaining())
            m_failed = true;
        return !m_failed;
    }

    std::uint32_t Number(std::size_t bytes)
    {
        if (!Take(bytes))
            return 0;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // Visits the most significant byte first in either order. The bytes 34 12 (hex), least
            // significant first, are read at index 1, then 0, building 0x12 and then 0x1234.
            const std::size_t index = m_msbFirst ? i : bytes - 1 - i;
            value = (value << 8) | m_data[m_at + index];
        }
        m_at += bytes;
        return value;
    }

    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
    bool m_msbFirst;
    bool m_failed = false;
};

} // namespace

std::optional<XSettings> ParseXSettings(std::span<const std::uint8_t> data)
{
    if (data.empty() || (data[0] != LsbFirst && data[0] != MsbFirst))
        return std::nullopt;
    Reader reader(data, data[0] == MsbFirst);
    reader.Skip(4); // byte order and padding
    reader.Skip(4); // the manager's serial
    const std::uint32_t count = reader.Card32();
    XSettings settings;
    // The count is only a claim by the data: no memory is reserved for it, and one that is too
    // large ends at the first read past the end.
    for (std::uint32_t i = 0; i < count && !reader.Failed(); ++i) {
        const std::uint8_t type = reader.Card8();
        reader.Skip(1);
        const std::uint16_t nameLength = reader.Card16();
        std::string name = reader.PaddedString(nameLength);
        reader.Skip(4); // the serial of the setting's last change
        XSetting value;
        switch (static_cast<SettingType>(type)) {
        case SettingType::Integer:
            value = static_cast<std::int32_t>(reader.Card32());
            break;
        case SettingType::String:
            value = reader.PaddedString(reader.Card32());
            break;
        case SettingType::Color: {
            // In the format's own order: red, blue, green, alpha.
            XSettingColor color;
            color.red = reader.Card16();
            color.blue = reader.Card16();
            color.green = reader.Card16();
            color.alpha = reader.Card16();
            value = color;
            break;
        }
        default:
            // An unknown type's length is unknown too: nothing after it
            // can be read.
            return std::nullopt;
        }
        // Failed() is tested first, so the placeholder values of a failed read are never stored.
        // emplace reports false when the name is already in the map.
        if (reader.Failed() || !settings.emplace(std::move(name), std::move(value)).second)
            return std::nullopt;
    }
    // Catches a header cut short, where count reads as 0 and the loop never runs. A complete
    // header announcing 0 settings gives an empty map instead.
    if (reader.Failed())
        return std::nullopt;
    return settings;
}

namespace {

template <typename Value>
std::optional<Value> SettingOfType(const XSettings &settings, std::string_view name)
{
    const auto found = settings.find(name);
    if (found == settings.end())
        return std::nullopt;
    // Null when the setting holds another type, so a string setting looks absent to
    // IntegerSetting.
    if (const auto *value = std::get_if<Value>(&found->second))
        return *value;
    return std::nullopt;
}

} // namespace

std::optional<std::int32_t> IntegerSetting(const XSettings &settings, std::string_view name)
{
    return SettingOfType<std::int32_t>(settings, name);
}

std::optional<std::string> StringSetting(const XSettings &settings, std::string_view name)
{
    return SettingOfType<std::string>(settings, name);
}

#pragma once

// Writes properties in the XSETTINGS format the way a settings manager does,
// for the reader's tests: byte by byte from the format's description, in
// either byte order.

#include <cstdint>
#include <string>
#include <vector>

class XSettingsBuilder
{
public:
    explicit XSettingsBuilder(bool msbFirst = false)
        : m_msbFirst(msbFirst)
    { }

    XSettingsBuilder &Integer(const std::string &name, std::int32_t value)
    {
        Head(0, name);
        Card32(static_cast<std::uint32_t>(value));
        return *this;
    }

    XSettingsBuilder &String(const std::string &name, const std::string &value)
    {
        Head(1, name);
        Card32(static_cast<std::uint32_t>(value.size()));
        Padded(value);
        return *this;
    }

    // The format's own order: red, blue, green, alpha.
    XSettingsBuilder &Color(const std::string &name, std::uint16_t red, std::uint16_t green,
                            std::uint16_t blue, std::uint16_t alpha)
    {
        Head(2, name);
        Card16(red);
        Card16(blue);
        Card16(green);
        Card16(alpha);
        return *this;
    }

    // The whole property; `announced` overrides the number of settings the
    // header gives.
    std::vector<std::uint8_t> Bytes(int announced = -1) const
    {
        XSettingsBuilder header(m_msbFirst);
        header.m_bytes = {static_cast<std::uint8_t>(m_msbFirst ? 1 : 0), 0, 0, 0};
        header.Card32(7); // the manager's serial
        header.Card32(static_cast<std::uint32_t>(announced >= 0 ? announced : m_count));
        std::vector<std::uint8_t> all = header.m_bytes;
        all.insert(all.end(), m_bytes.begin(), m_bytes.end());
        return all;
    }

private:
    void Head(std::uint8_t type, const std::string &name)
    {
        m_bytes.push_back(type);
        m_bytes.push_back(0);
        Card16(static_cast<std::uint16_t>(name.size()));
        Padded(name);
        Card32(3); // the serial of the setting's last change
        ++m_count;
    }

    void Padded(const std::string &text)
    {
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        while (m_bytes.size() % 4 != 0)
            m_bytes.push_back(0);
    }

    void Card16(std::uint16_t value)
    {
        const std::uint8_t high = static_cast<std::uint8_t>(value >> 8);
        const std::uint8_t low = static_cast<std::uint8_t>(value);
        if (m_msbFirst)
            m_bytes.insert(m_bytes.end(), {high, low});
        else
            m_bytes.insert(m_bytes.end(), {low, high});
    }

    void Card32(std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i) {
            const int shift = m_msbFirst ? 24 - 8 * i : 8 * i;
            m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }

    bool m_msbFirst;
    int m_count = 0;
    std::vector<std::uint8_t> m_bytes;
};

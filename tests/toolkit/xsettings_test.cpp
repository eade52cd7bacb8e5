// The reader of the desktop settings property: what a settings manager
// writes comes back as it was written, in either byte order, and anything
// short of a well-formed property is refused without reading past its end.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "xsettings.h"
#include "xsettingsbuilder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A property like a GNOME session's, with every kind of value and names and
// strings of every length modulo four.
XSettingsBuilder TypicalSettings(bool msbFirst)
{
    // The name lengths cover each case of padding to four bytes: 12, 17, 10 and 15 characters need
    // 0, 3, 2 and 1 bytes. A reader that pads wrongly loses its place and misreads the settings
    // that follow.
    XSettingsBuilder builder(msbFirst);
    builder.String("Gtk/FontName", "Cantarell 11")
        .Integer("Net/CursorBlink", 0)
        .Integer("Net/CursorBlinkTime", 1200)
        .Integer("Xft/DPI", 98304)
        .Integer("Gtk/Negative", -5)
        .String("Net/IconThemeName", "Adwaita")
        .String("Gtk/Empty", "")
        .String("A", "bcd")
        .String("AB", "cdefg")
        .Color("Gtk/Colour", 0x1111, 0x2222, 0x3333, 0xffff);
    return builder;
}

// The parameter is passed on to the builder: true writes the most significant byte first.
class ByteOrder : public testing::TestWithParam<bool>
{
};

TEST_P(ByteOrder, ReadsWhatTheManagerWrote)
{
    const auto settings = ParseXSettings(TypicalSettings(GetParam()).Bytes());
    // An assertion rather than an expectation, because the lines below dereference the result,
    // which is undefined for an empty optional.
    ASSERT_TRUE(settings.has_value());
    // Lookups by name would not notice an extra entry; the count does.
    EXPECT_EQ(settings->size(), 10U);
    EXPECT_EQ(StringSetting(*settings, "Gtk/FontName"), "Cantarell 11");
    EXPECT_EQ(IntegerSetting(*settings, "Net/CursorBlink"), 0);
    EXPECT_EQ(IntegerSetting(*settings, "Net/CursorBlinkTime"), 1200);
    EXPECT_EQ(IntegerSetting(*settings, "Xft/DPI"), 98304);
    // The builder writes -5 as the unsigned 0xfffffffb, so the reader has to turn it back into a
    // signed number.
    EXPECT_EQ(IntegerSetting(*settings, "Gtk/Negative"), -5);
    EXPECT_EQ(StringSetting(*settings, "Net/IconThemeName"), "Adwaita");
    // A string of length zero is a value, not a missing setting.
    EXPECT_EQ(StringSetting(*settings, "Gtk/Empty"), "");
    EXPECT_EQ(StringSetting(*settings, "A"), "bcd");
    EXPECT_EQ(StringSetting(*settings, "AB"), "cdefg");
    const auto colour = settings->find("Gtk/Colour");
    ASSERT_NE(colour, settings->end());
    // The property stores red, blue, green, alpha. The channels all differ, so a reader that took
    // green second would return 0x3333 for it and fail.
    EXPECT_EQ(std::get<XSettingColor>(colour->second),
              (XSettingColor{.red = 0x1111, .green = 0x2222, .blue = 0x3333, .alpha = 0xffff}));
}

// Every property cut short of what its header announces is refused, at
// whatever byte it stops.
TEST_P(ByteOrder, RefusesEveryTruncation)
{
    const Bytes whole = TypicalSettings(GetParam()).Bytes();
    // The full size is left out, since the whole property is valid.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Each cut is a vector of its own, so the missing bytes do not simply follow it in memory
        // as they would with a view into the whole.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(ParseXSettings(cut).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(XSettings, ByteOrder, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &param) {
                             return param.param ? "MsbFirst" : "LsbFirst";
                         });

TEST(XSettings, NoSettingsIsAnEmptyProperty)
{
    // The property is just the 12-byte header with a count of 0. The result has to be an empty set
    // of settings, not the missing value that stands for a refusal.
    const auto settings = ParseXSettings(XSettingsBuilder().Bytes());
    ASSERT_TRUE(settings.has_value());
    EXPECT_TRUE(settings->empty());
}

TEST(XSettings, BytesAfterTheAnnouncedSettingsAreLeftAlone)
{
    Bytes bytes = XSettingsBuilder().Integer("Net/DoubleClickTime", 250).Bytes();
    // The header still announces one setting, so the reader has to stop by that count and not go
    // on until the bytes run out.
    bytes.insert(bytes.end(), {0xff, 0xff, 0xff, 0xff, 9});
    const auto settings = ParseXSettings(bytes);
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(IntegerSetting(*settings, "Net/DoubleClickTime"), 250);
}

// Lengths and counts from another program, each set to mislead a reader
// that trusts them.
TEST(XSettings, RefusesMalformedProperties)
{
    // The offsets patched below: byte order at 0, number of settings at 8, then the first
    // setting's type at 12, its name's length at 14 and the name from 16. The property is 44 bytes
    // long.
    const Bytes one = XSettingsBuilder().Integer("Net/DoubleClickTime", 250).Bytes();
    const auto patched = [&one](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        // Every case patches a fresh copy, so each has a single fault. An offset outside the
        // property throws instead of writing past the end.
        Bytes copy = one;
        for (const std::uint8_t byte : bytes)
            copy.at(at++) = byte;
        return copy;
    };
    const struct {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"nothing at all", {}},
        {"an unknown byte order", patched(0, {2})},
        {"an ASCII byte order", patched(0, {'l'})},
        {"more settings announced than there are",
         XSettingsBuilder().Integer("Net/DoubleClickTime", 250).Bytes(2)},
        {"a count near 2^32", patched(8, {0xff, 0xff, 0xff, 0xff})},
        {"an unknown setting type", patched(12, {3})},
        {"a name longer than the property", patched(14, {0xff, 0xff})},
        {"a string longer than the property",
         [] {
             Bytes bytes = XSettingsBuilder().String("Gtk/FontName", "Sans 10").Bytes();
             // The name has 12 characters and needs no padding, so the string's length stands at
             // byte 32. Another name here would change the third term, rounded up to a multiple of
             // four.
             const std::size_t length = 12 + 4 + 12 + 4; // header, head, name, serial
             std::fill(bytes.begin() + length, bytes.begin() + length + 4, 0xff);
             return bytes;
         }()},
        {"a name given twice",
         XSettingsBuilder()
             .Integer("Net/DoubleClickTime", 250)
             .Integer("Net/DoubleClickTime", 400)
             .Bytes()},
    };
    for (const auto &malformed : cases) {
        // Names the case in a failure message; the loop then carries on with the others.
        SCOPED_TRACE(malformed.what);
        EXPECT_FALSE(ParseXSettings(malformed.bytes).has_value());
    }
}

TEST(XSettings, ASettingOfAnotherTypeIsNotThere)
{
    // The types are swapped on purpose. The text "1200" must not be converted to a number, and the
    // integer 11 must not come back as text.
    const auto settings = ParseXSettings(XSettingsBuilder()
                                             .String("Net/CursorBlinkTime", "1200")
                                             .Integer("Gtk/FontName", 11)
                                             .Bytes());
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(IntegerSetting(*settings, "Net/CursorBlinkTime"), std::nullopt);
    EXPECT_EQ(StringSetting(*settings, "Gtk/FontName"), std::nullopt);
    // This name was never written: a missing setting and one of the wrong type give the caller the
    // same answer.
    EXPECT_EQ(StringSetting(*settings, "Net/IconThemeName"), std::nullopt);
}

} // namespace

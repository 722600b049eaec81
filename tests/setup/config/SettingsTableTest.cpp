// Settings: %NAME% expansion, and the number and flag rules settings are read with.
#include "setup/config/SettingsTable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SettingsTableTest, Expansion) {
    SettingsTable table;
    // AppDir names Product before Product is set, which works because values are stored as given
    // and expanded on reading.
    table.set("AppDir", "C:\\Games\\%Product%");
    table.set("Product", "Pebrix");
    table.set("Empty", "");
    table.set("Pct", "50%");
    table.set("Open", "%Pro");
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each reference runs from one % to the next, and an unknown or empty name gives nothing.
    // "%Pct% off %Product%" first becomes "50% off %Product%"; now "% off %" is the next pair and
    // vanishes, leaving "50Product%". "%Open%duct%" becomes "%Product%" and then "Pebrix".
    const Case cases[] = {
        {"%Undefined%\\x", "\\x"},
        {"100%", "100%"},
        {"%%", ""},
        {"a%%b", "ab"},
        {"%Product%", "Pebrix"},
        {"%AppDir%\\x.exe", "C:\\Games\\Pebrix\\x.exe"},  // reference inside a value
        {"%Product%%Product%", "PebrixPebrix"},
        {"%Empty%x", "x"},
        {"%product%", ""},                      // names are case-sensitive
        {"%Pct% off %Product%", "50Product%"},  // a value's lone % pairs with the text's
        {"%Open%duct%", "Pebrix"},              // halves join across the value
        {"no references", "no references"},
        {"", ""},
        {"%", "%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        table.expand(text);
        EXPECT_EQ(text, c.expected);
    }
    // get() expands a copy of the value and raw() gives the stored text, so reading a setting does
    // not freeze its references.
    EXPECT_EQ(table.get("AppDir"), "C:\\Games\\Pebrix");
    EXPECT_EQ(table.raw("AppDir"), "C:\\Games\\%Product%");
    EXPECT_EQ(table.get("Missing"), "");
}

TEST(SettingsTableTest, SelfReferenceEndsAfterTheSubstitutionBound) {
    struct Case {
        const char* name;
        const char* a;
        const char* b;
    };
    const Case cases[] = {
        {"direct", "x%A%", ""},
        {"through another", "%B%", "y%A%"},
        {"doubling", "%A%%A%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsTable table;
        table.set("A", c.a);
        table.set("B", c.b);
        std::string text = "%A%";
        // 3 is the length of the starting "%A%" and 6 that of the longest value here, "%A%%A%".
        table.expand(text);
        // Bounded: every substitution adds at most one value's length.
        EXPECT_LE(text.size(), 3 + SettingsTable::kMaxSubstitutions * 6);
        // In the second case the text goes from "%A%" to "%B%" to "y%A%", so it holds "%A%" only
        // after an even number of substitutions. Keep that in mind when changing the bound.
        EXPECT_NE(text.find("%A%"), std::string::npos);  // stopped, not finished
    }
    // The bound is per call, not for the table's life: the next call expands normally.
    SettingsTable table;
    table.set("A", "%A%");
    table.set("P", "ok");
    std::string text = "%A%";
    table.expand(text);
    std::string next = "%P%";
    table.expand(next);
    EXPECT_EQ(next, "ok");
}

TEST(SettingsTableTest, NumbersFollowStrtoul) {
    struct Case {
        const char* value;
        int base;
        std::uint32_t expected;
    };
    // A leading minus wraps in unsigned arithmetic, so "-1" gives 0xFFFFFFFF. Larger values stop
    // at that same limit, because long has 32 bits on Windows. Reading ends at the first character
    // that is no digit of the base: "12g4" gives 0x12, and "0xg" keeps just its 0. Text without a
    // leading number gives 0.
    const Case cases[] = {
        {"1", 10, 1},
        {"01", 10, 1},
        {"1x", 10, 1},
        {" 1", 10, 1},
        {"\t\n 42", 10, 42},
        {"", 10, 0},
        {"x1", 10, 0},
        {"+5", 10, 5},
        {"-1", 10, 0xFFFFFFFFu},
        {"4294967295", 10, 0xFFFFFFFFu},
        {"4294967296", 10, 0xFFFFFFFFu},
        {"99999999999999999999", 10, 0xFFFFFFFFu},
        {"FF0000", 16, 0xFF0000u},
        {"ff", 16, 0xFFu},
        {"0x1F", 16, 0x1Fu},
        {"0X1f", 16, 0x1Fu},
        {"0xg", 16, 0},
        {"12g4", 16, 0x12u},
        {"FF0000", 10, 0},
        {"1e3", 10, 1},
        {"- 1", 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " base " + std::to_string(c.base));
        SettingsTable table;
        table.set("N", c.value);
        EXPECT_EQ(table.getNumber("N", c.base), c.expected);
    }
}

TEST(SettingsTableTest, FlagsAndExpandedReads) {
    SettingsTable table;
    // Refers to Answer before it exists; the flag is worked out when it is read.
    table.set("Yes", "%Answer%");
    table.set("Answer", "Yes");
    struct Case {
        const char* value;
        bool expected;
    };
    // The first character decides and must be Y, y or 1, so "10" is true while "true" and " Y" are
    // false. The Finish page flags follow a different rule, in which "true" counts and "Y" does
    // not.
    const Case cases[] = {{"Y", true},     {"yes", true}, {"1", true}, {"10", true},
                          {"true", false}, {"N", false},  {"", false}, {" Y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        table.set("F", c.value);
        EXPECT_EQ(table.getBool("F"), c.expected);
    }
    EXPECT_TRUE(table.getBool("Yes"));  // the expanded value counts
    table.set("Hex", "%H%");
    table.set("H", "0x10");
    // "%H%" becomes "0x10" before the number is read, and base 16 accepts the prefix.
    EXPECT_EQ(table.getNumber("Hex", 16), 16u);
}

TEST(SettingsTableTest, AtolRules) {
    struct Case {
        const char* text;
        long expected;
    };
    // Reading stops at the first non-digit, so "700,0" gives 700. Values out of range are held at
    // the ends of the 32-bit long. The lowest is written as a subtraction because 2147483648
    // itself does not fit a long.
    const Case cases[] = {{"20", 20},
                          {" -12", -12},
                          {"700,0", 700},
                          {"", 0},
                          {"abc", 0},
                          {"+3", 3},
                          {"99999999999", 2147483647L},
                          {"-99999999999", -2147483647L - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseLong(c.text), c.expected);
    }
}

}  // namespace

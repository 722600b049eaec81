// The pack list's pattern matcher: what each wildcard takes, and that its time grows with the
// name, not with the ways the stars could split it.
#include "tools/setupkit/PackList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

struct PatternCase {
    const char* pattern;
    const char* path;
    bool matches;
};

const PatternCase kPatterns[] = {
    {"readme.txt", "readme.txt", true},
    {"readme.txt", "docs/readme.txt", false},
    {"*.txt", "readme.txt", true},
    {"*.txt", "docs/readme.txt", false},  // '*' stays inside a folder
    {"**.txt", "docs/deep/readme.txt", true},
    {"docs/**", "docs/a/b/c.bin", true},
    {"docs/**", "docs/", true},
    {"**/x.dll", "lib/x.dll", true},
    {"**/x.dll", "x.dll", false},  // the '/' is a character of its own
    {"?.dll", "a.dll", true},
    {"?.dll", "ab.dll", false},
    {"a?b", "a/b", false},  // '?' is never a '/'
    {"*", "", true},
    {"", "", true},
    {"", "a", false},
    {"lib/*.dll", "lib/sub/x.dll", false},
    {"*a*b", "xaxxbx", false},
    {"*a*b", "xaxxb", true},
    {"***", "a/b", true},       // '**' then '*'
    {"*.TXT", "a.txt", false},  // letter case counts
};

TEST(PackListPatterns, EachWildcardTakesWhatItShould) {
    for (const PatternCase& c : kPatterns) {
        EXPECT_EQ(setupkit::matchesPattern(c.pattern, c.path), c.matches)
            << "pattern \"" << c.pattern << "\" against \"" << c.path << "\"";
    }
}

TEST(PackListPatterns, ManyStarsAgainstALongNameTakeNoTime) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(setupkit::matchesPattern("*a*a*a*a*a*a*a*a*a*a*a*b", std::string(40, 'a')));
    EXPECT_FALSE(
        setupkit::matchesPattern("**a**a**a**a**a**a**a**a**a**a**b", std::string(2000, 'a')));
    EXPECT_TRUE(setupkit::matchesPattern("*a*a*a*a*a*a*a*a*a*a*a*b", std::string(40, 'a') + "b"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

}  // namespace

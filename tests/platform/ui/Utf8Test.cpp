#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Utf8.h"

// Text from a store, a list or the network goes through Sanitize before it is shown or sent:
// whatever is malformed goes, and only the shortest form of a character counts as that
// character.
TEST(Utf8Test, SanitizeKeepsWellFormedTextAndDropsEveryMalformedForm) {
    struct Case {
        const char* what;
        std::string in, out;
    };
    const Case cases[] = {
        {"ascii, accents, CJK, emoji", "Ann \xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80",
         "Ann \xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80"},
        {"overlong slash, two bytes",
         "a\xc0\xaf"
         "b",
         "ab"},
        {"overlong slash, three bytes",
         "a\xe0\x80\xaf"
         "b",
         "ab"},
        {"overlong, four bytes",
         "a\xf0\x80\x98\x9f"
         "b",
         "ab"},
        {"overlong NUL",
         "a\xc0\x80"
         "b",
         "ab"},
        {"surrogate",
         "a\xed\xa0\x80"
         "b",
         "ab"},
        {"past U+10FFFF",
         "a\xf4\x90\x80\x80"
         "b",
         "ab"},
        {"cut sequence", "a\xe4\xb8", "a"},
        {"stray continuation",
         "\x80"
         "a\xbf",
         "a"},
        {"C0, DEL and C1 controls",
         "a\x01\x7f\xc2\x85"
         "b\n",
         "ab"},
        {"highest code point", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::Sanitize(c.in), c.out) << c.what;
        EXPECT_EQ(Utf8::Sanitize(c.out), c.out) << c.what << ": sanitizing again changes nothing";
    }
    EXPECT_EQ(Utf8::Sanitize("a\nb", true), "a\nb");
    // A malformed byte is one code point wherever text is measured or cut.
    EXPECT_EQ(Utf8::Length("\xf0\x80\x98\x9f"), 4u);
    EXPECT_EQ(Utf8::Decode("\xc0\xaf", 0), U'\uFFFD');
    EXPECT_EQ(Utf8::PrefixBytes("\xe0\x80\xaf\xc3\xa9", 2), 2u);
}

// Data files that pass a limit (too large a number, too deep, too many objects, a path outside
// the content folder) are refused with one clear error, quickly, and never crash the reader.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/data/json_text.h"
#include "tests/platform/data/content.h"

namespace ls::test {
namespace {

// Sizes the buffer once, since texts here reach 100000 copies. Zero gives an empty string; n must
// not be negative, as the cast would turn -1 into a huge size.
std::string repeat(std::string_view s, int n) {
    std::string out;
    out.reserve(s.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// An object `levels` deep through "children".
std::string nestedObject(int levels) {
    // The innermost object stands alone, so levels must be at least 1 and levels - 1 wrappers go
    // around it. Each wrapper costs two JSON levels, an object and an array: 120 levels make 2 *
    // 119 + 1 = 239, still within the 256 of one file.
    return repeat(R"({ "name": "N", "children": [ )", levels - 1) + R"({ "name": "N" })" +
           repeat(" ] }", levels - 1);
}

// write fills an empty content folder, then the load and the check must both report expected. what
// also names the test, so rows must still differ once spaces and punctuation become underscores.
struct LimitCase {
    const char* what;
    std::function<void(Content&)> write;  // writes scenes/Bad.json and what it needs
    std::string expected;                 // the first problem, whole
};

const LimitCase kCases[] = {
    {"number too large for a double",
     [](Content& c) {
         c.write("scenes/Bad.json",
                 "{ \"objects\": [\n  { \"name\": \"A\",\n    \"position\": "
                 "[1e999, 0, 0] } ] }");
     },
     "scenes/Bad.json:3: /objects/0/position/0: number overflow parsing '1e999'"},
    {"number too large in a prefab",
     [](Content& c) {
         // The error must name the prefab's file and a pointer from the prefab's own root, not the
         // place in the scene that uses it.
         c.write("scenes/prefabs/big.json", "{ \"name\": \"P\",\n \"scale\": [1, 1, -1e400] }");
         c.write("scenes/Bad.json", R"({ "objects": [ { "prefab": "prefabs/big.json" } ] })");
     },
     "scenes/prefabs/big.json:2: /scale/2: number overflow parsing '-1e400'"},
    {"objects 100000 deep",
     [](Content& c) {
         c.write("scenes/Bad.json", "{ \"objects\": [" + nestedObject(100000) + "] }");
     },
     "scenes/Bad.json:1: values nested deeper than 256 levels"},
    {"100000 unclosed brackets",
     [](Content& c) { c.write("scenes/Bad.json", "{ \"objects\": " + repeat("[", 100000)); },
     "scenes/Bad.json:1: values nested deeper than 256 levels"},
    {"deep prefab under deep objects",
     [](Content& c) {
         // Each file alone fits the JSON limit, and deeper.json expanded has 119 + 120 = 239
         // levels of objects. Only under the 30 objects of the scene does the depth pass the
         // limit, with 269, so the error falls on the scene's prefab key.
         c.write("scenes/prefabs/deep.json", nestedObject(120));
         c.write("scenes/prefabs/deeper.json", repeat(R"({ "name": "D", "children": [ )", 119) +
                                                   R"({ "prefab": "prefabs/deep.json" })" +
                                                   repeat(" ] }", 119));
         // The expected pointer is cut to 120 characters: 57 from the start, three dots and 60
         // from the end, /prefab included.
         c.write("scenes/Bad.json",
                 "{ \"objects\": [\n" + repeat(R"({ "name": "S", "children": [ )", 30) +
                     R"({ "prefab": "prefabs/deeper.json" })" + repeat(" ] }", 30) + "] }");
     },
     // A long pointer keeps its start and its end.
     "scenes/Bad.json:2: /objects/0" + repeat("/children/0", 5).substr(0, 47) + "..." +
         repeat("/children/0", 5).substr(2) +
         "/prefab: objects nested more than 256 levels deep with this prefab"},
    {"prefab chain of 300 files",
     [](Content& c) {
         // p299 ends the chain. p0 to p255 are 256 files, so the reference from p255 to p256 is
         // the first one too many.
         for (int i = 0; i < 300; ++i)
             c.write(fmt::format("scenes/prefabs/p{}.json", i),
                     i + 1 < 300 ? fmt::format(R"({{ "prefab": "p{}.json" }})", i + 1)
                                 : std::string(R"({ "name": "End" })"));
         c.write("scenes/Bad.json", R"({ "objects": [ { "prefab": "prefabs/p0.json" } ] })");
     },
     "scenes/prefabs/p255.json:1: /prefab: prefabs built on prefabs more than 256 files deep"},
    {"prefab used twice at each of 22 levels",
     [](Content& c) {
         c.write("scenes/prefabs/f0.json", R"({ "name": "Leaf" })");
         // Each file holds one object and the file before it twice, so f1 expands to 3 objects,
         // f18 to 524287 and f19 to 1048575, the first above the limit. Built in full, f22 would
         // be 8388607 objects from 23 tiny files.
         for (int i = 1; i <= 22; ++i)
             c.write(fmt::format("scenes/prefabs/f{}.json", i),
                     fmt::format(R"({{ "name": "F", "children": [ {{ "prefab": "f{0}.json" }},
                                     {{ "prefab": "f{0}.json" }} ] }})",
                                 i - 1));
         c.write("scenes/Bad.json", R"({ "objects": [ { "prefab": "prefabs/f22.json" } ] })");
     },
     "scenes/prefabs/f19.json:1: more than 1000000 objects once prefabs are expanded"},
    {"roots past the object limit",
     [](Content& c) {
         c.write("scenes/prefabs/f0.json", R"({ "name": "Leaf" })");
         for (int i = 1; i <= 18; ++i)
             c.write(fmt::format("scenes/prefabs/f{}.json", i),
                     fmt::format(R"({{ "name": "F", "children": [ {{ "prefab": "f{0}.json" }},
                                     {{ "prefab": "f{0}.json" }} ] }})",
                                 i - 1));
         std::string roots;
         // Each root is f18 with 524287 objects, within the limit by itself; two already make
         // 1048574. No single prefab is at fault, so the error points at the list of roots.
         for (int i = 0; i < 3; ++i) roots += R"({ "prefab": "prefabs/f18.json" },)";
         roots += R"({ "prefab": "prefabs/f18.json" })";
         c.write("scenes/Bad.json", "{\n \"objects\": [ " + roots + " ] }");
     },
     "scenes/Bad.json:2: /objects: more than 1000000 objects once prefabs are expanded"},
    {"prefab outside the content folder",
     [](Content& c) {
         c.write("scenes/Bad.json",
                 R"({ "objects": [ { "prefab": "../../../../../../../../etc/passwd" } ] })");
     },
     "scenes/Bad.json:1: /objects/0/prefab: prefab \"../../../../../../../../etc/passwd\" is "
     "outside the content folder"},
    {"prefab by an absolute path",
     [](Content& c) {
         c.write("scenes/Bad.json", R"({ "objects": [ { "prefab": "/etc/passwd" } ] })");
     },
     "scenes/Bad.json:1: /objects/0/prefab: prefab \"/etc/passwd\": a prefab is named by a path "
     "inside the content folder"},
    {"sprite picture outside the content folder",
     [](Content& c) {
         c.write("scenes/Bad.json", R"({ "assets": { "sprites": {
  "s": { "image": "../../secret.png" } } }, "objects": [] })");
     },
     "scenes/Bad.json:2: /assets/sprites/s/image: expected a file inside the content folder (a "
     "relative path without \"..\"), found \"../../secret.png\""},
    {"a key of a megabyte",
     [](Content& c) {
         // The pointer is cut to 57 characters, dots and 60 more, and the quoted key to 37 and the
         // dots, 40 in all, so a megabyte of input still gives a short message.
         c.write("scenes/Bad.json", "{ \"objects\": [ { \"name\": \"A\", \"" +
                                        std::string(1 << 20, 'k') + "\": 1 } ] }");
     },
     "scenes/Bad.json:1: /objects/0/" + std::string(46, 'k') + "..." + std::string(60, 'k') +
         ": unknown key \"" + std::string(37, 'k') +
         "...\" (an object has name, tag, active, "
         "position, rotation, scale, prefab, components, children)"},
};

class LimitsTest : public ::testing::TestWithParam<LimitCase> {};

// Both ways of reading the folder must agree on the first problem word for word; the load only
// adds the scene's name in front.
TEST_P(LimitsTest, IsOneClearErrorForLoadAndCheck) {
    Content c;
    GetParam().write(c);
    Status s = c.scenes.loadSceneNow("Bad");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error, "scene \"Bad\" not loaded: " + GetParam().expected);
    CheckReport report = checkContent(c.registry, c.dir.path());
    ASSERT_FALSE(report.errors.empty());
    EXPECT_EQ(report.errors.front().text(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LimitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 // isalnum is undefined for the negative values a plain char can
                                 // have, hence the cast.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// 100 objects in the scene and 120 in the prefab make 220 levels, below 256.
TEST(Limits, ADeepPrefabWithinTheLimitStillLoads) {
    Content c;
    c.write("scenes/prefabs/deep.json", nestedObject(120));
    c.write("scenes/Ok.json", "{ \"objects\": [" + repeat(R"({ "name": "S", "children": [ )", 100) +
                                  R"({ "prefab": "prefabs/deep.json" })" + repeat(" ] }", 100) +
                                  "] }");
    ASSERT_TRUE(c.scenes.loadSceneNow("Ok"));
    // The prefab's root takes the place of the object that names it and keeps its own name, so 120
    // times N follow 100 times S.
    EXPECT_NE(c.world.find("/S" + repeat("/S", 99) + repeat("/N", 120)), nullptr);
}

TEST(Limits, ACatalogWithANumberTooLargeIsReportedOnce) {
    Content c;
    c.write("assets/a.json", "{ \"timelines\": { \"t\": {\n  \"duration\": 1e400 } } }");
    std::vector<DataError> errors = c.scenes.loadCatalog();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(),
              "assets/a.json:2: /timelines/t/duration: number overflow parsing '1e400'");
}

TEST(Limits, ManyTimelineSignalsEachKnowTheirLine) {
    // Each signal names its line: found by a binary search, not by counting from the start.
    constexpr int kSignals = 20000;
    std::string signals;
    // Each signal starts with a line break, so signal i is on line i + 2: the first on 2 and the
    // last, 19999, on 20001, which is kSignals + 1.
    for (int i = 0; i < kSignals; ++i)
        signals += fmt::format("{}\n    {{ \"time\": {} }}", i == 0 ? "" : ",", i);
    Content c;
    c.write(
        "assets/t.json",
        fmt::format("{{ \"timelines\": {{ \"t\": {{ \"duration\": {}, \"signals\": [", kSignals) +
            signals + "] } } }");
    ASSERT_TRUE(c.scenes.loadCatalog().empty());
    AssetRef<TimelineAsset> t = c.scenes.assets().timeline("t");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->signals.size(), static_cast<std::size_t>(kSignals));
    EXPECT_EQ(t->signals.front().where, "assets/t.json:2");
    EXPECT_EQ(t->signals.back().where, fmt::format("assets/t.json:{}", kSignals + 1));
}

TEST(Limits, CheckFindsEveryErrorOfALargeFileOnItsLine) {
    constexpr int kObjects = 20000;
    std::string objects;
    for (int i = 0; i < kObjects; ++i)
        objects += fmt::format("{}\n  {{ \"tag\": 1 }}", i ? "," : "");
    Content c;
    c.write("scenes/Many.json", "{ \"objects\": [" + objects + "] }");
    CheckReport report = checkContent(c.registry, c.dir.path());
    ASSERT_EQ(report.errors.size(), 2u * kObjects);
    EXPECT_EQ(report.errors.back().text(),
              fmt::format("scenes/Many.json:{}: /objects/{}/tag: expected a tag, found 1",
                          kObjects + 1, kObjects - 1));
}

TEST(JsonText, RefusesWhatPassesALimitAndSaysWhere) {
    struct Row {
        std::string text;
        std::size_t offset;
        std::string error;
    };
    // For a number the offset is its last character: 1e999 fills 4 to 8 in the first row. For
    // depth it is the bracket that opens level 257. In the fourth row brackets inside the string
    // do not count and the outer array is level 1, so the 256th object, at 9 + 5 * 255, is one too
    // many. Texts with NUL bytes give their length, since a plain literal would end at the first
    // NUL.
    const Row rows[] = {
        {"[1, 1e999]", 8, "number overflow parsing '1e999'"},
        {"{\"a\": -1e400}", 11, "number overflow parsing '-1e400'"},
        {repeat("[", 257) + repeat("]", 257), 256, "values nested deeper than 256 levels"},
        {"[\"[[[[\", " + repeat("{\"a\":", 300), 9 + 5 * 255,
         "values nested deeper than 256 levels"},
        {"[1, 2", 5, "syntax error while parsing array - unexpected end of input; expected ']'"},
        // The reader stops at a NUL byte as at the end; the message says what is there.
        {std::string("{\"a\": \0\0}", 10), 6,
         "a NUL byte (binary data) where a value was expected"},
        {std::string("[1\0]", 4), 2, "a NUL byte (binary data) while parsing array; expected ']'"},
        {std::string("\0", 1), 0, "a NUL byte (binary data) where a value was expected"},
    };
    for (const Row& r : rows) {
        JsonText parsed = parseJsonText(r.text);
        EXPECT_FALSE(parsed.ok) << r.text.substr(0, 40);
        EXPECT_EQ(parsed.errorOffset, r.offset) << r.text.substr(0, 40);
        EXPECT_EQ(parsed.error, r.error) << r.text.substr(0, 40);
    }
    EXPECT_TRUE(parseJsonText(repeat("[", 256) + repeat("]", 256)).ok);
    // 1e308 still fits a double, and a comment before the value is accepted.
    EXPECT_TRUE(parseJsonText("// a comment\n[1e308]").ok);
}

// The limit counts bytes and includes the dots: 7 characters and 3 dots make 10. With six a's
// before two-byte letters, a cut after 7 bytes would split the first letter, so it moves back to
// 6.
TEST(JsonText, PreviewsAreShortWhateverTheValue) {
    EXPECT_EQ(preview(std::string(100, 'x'), 10), "xxxxxxx...");
    EXPECT_EQ(preview("short"), "short");
    // Never inside a UTF-8 sequence.
    EXPECT_EQ(preview("aaaaaa\xC3\xA9\xC3\xA9\xC3\xA9", 10), "aaaaaa...");
    nlohmann::json deep = nlohmann::json::parse(repeat("[", 200) + repeat("]", 200));
    EXPECT_EQ(previewValue(deep, 10), "[[[[[[[...");
    // The opening quote counts too: 1 + 8 + 3 = 12.
    EXPECT_EQ(previewValue(nlohmann::json(std::string(1 << 20, 'v')), 12), "\"vvvvvvvv...");
    EXPECT_EQ(previewValue(nlohmann::json{{"a", 1}}), "{\"a\":1}");
}

}  // namespace
}  // namespace ls::test

/*
 * Feeds small JSON files to the catalogue loader and checks what comes out, either as typed assets
 * or as exact error texts. Each test owns a Content, writes its files under assets/ and only then
 * calls loadCatalog(), which returns a list of errors. Assets are afterwards looked up by kind and
 * name through scenes.assets(). Mistakes within a single file sit in one table, which a
 * parameterised test walks row by row, while a name clash between two files has its own test. Both
 * check that valid entries survive beside an error.
 */
#include <gtest/gtest.h>

#include "tests/platform/data/content.h"

namespace ls::test {
namespace {

// Spreads five kinds of asset over two files, so passing also shows that the files are merged into
// one library.
TEST(Assets, EveryFormOfTheCatalogIsRead) {
    Content c;
    // "ui/plain" is left empty to bring out the defaults, while "ui/on" and "ui/pause" each set a
    // different group of keys.
    c.write("assets/a.json", R"({
  "audio": { "music/menu": { "length": 30, "notes": "C4 E4", "file": "audio/menu.wav" } },
  "sprites": { "ui/on": { "color": [0.2, 0.8, 0.3, 1], "image": "images/on.png" }, "ui/plain": {},
               "ui/pause": { "style": "round", "icon": "pause", "iconColor": [0, 0, 0, 1] } },
  "materials": { "sky/day": { "colors": { "top": [0.4, 0.6, 1, 1] }, "floats": { "_Rotation": 0 } } }
})");
    c.write("assets/b.json", R"({
  "animators": { "mother": { "layers": 3, "parameters": {
      "Run": "bool", "Wave": "trigger", "Happy": { "bool": true }, "Speed": { "float": 0.5 },
      "Step": { "int": 2 } } } },
  "timelines": { "cs/kitchen": { "duration": 12,
      "activation": [ { "object": "/Props/Pan", "from": 0, "to": 12 } ],
      "signals": [ { "time": 11.95, "calls": [ { "target": "/Hub", "call": "Target.hits", "arg": 1 } ] },
                   { "time": 2 } ],
      "moves": [ { "object": "/Mom", "from": 0, "to": 4, "start": [0, 0, 0], "end": [2, 0, 3] } ] } }
})");
    // Stops the test if anything was rejected, since several lookups below are followed through
    // without a null check.
    ASSERT_TRUE(c.scenes.loadCatalog().empty());
    const AssetLibrary& lib = c.scenes.assets();
    EXPECT_EQ(lib.catalogFileCount(), 2u);
    auto clip = lib.audio("music/menu");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 30);
    EXPECT_EQ(clip->notes, "C4 E4");
    EXPECT_EQ(clip->file, "audio/menu.wav");
    EXPECT_EQ(lib.sprite("ui/on")->color, glm::vec4(0.2f, 0.8f, 0.3f, 1));
    // An empty entry is a valid sprite: opaque white, drawn in the flat style.
    EXPECT_EQ(lib.sprite("ui/plain")->color, glm::vec4(1));
    EXPECT_EQ(lib.sprite("ui/plain")->style, SpriteStyle::Flat);
    EXPECT_EQ(lib.sprite("ui/pause")->style, SpriteStyle::Round);
    EXPECT_EQ(lib.sprite("ui/pause")->icon, "pause");
    EXPECT_EQ(lib.sprite("ui/pause")->iconColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(lib.material("sky/day")->colors.at("top"), glm::vec4(0.4f, 0.6f, 1, 1));
    auto anim = lib.animator("mother");
    ASSERT_TRUE(anim);
    // Here "layers" is a plain number. The animators in the error table use the other form, a list
    // of layer objects with states and transitions.
    EXPECT_EQ(anim->layers, 3);
    ASSERT_EQ(anim->parameters.size(), 5u);
    // Finds a parameter by name, so the checks do not depend on the order in which the loader
    // stores them.
    auto param = [&](const char* name) {
        for (const auto& p : anim->parameters) {
            if (p.name == name) return p;
        }
        return AnimatorParam{};
    };
    EXPECT_EQ(param("Wave").kind, AnimatorParamKind::Trigger);
    // Bool and float defaults are both held as floats: a bare "bool" starts at 0, { "bool": true }
    // becomes 1, and { "float": 0.5 } stays 0.5.
    EXPECT_FLOAT_EQ(param("Run").defaultValue, 0);
    EXPECT_FLOAT_EQ(param("Happy").defaultValue, 1);
    EXPECT_FLOAT_EQ(param("Speed").defaultValue, 0.5f);
    EXPECT_EQ(param("Step").kind, AnimatorParamKind::Int);
    auto tl = lib.timeline("cs/kitchen");
    ASSERT_TRUE(tl);
    EXPECT_DOUBLE_EQ(tl->duration, 12);
    // Has to stop the test on a wrong count, because the next lines index the list directly.
    ASSERT_EQ(tl->signals.size(), 2u);
    EXPECT_DOUBLE_EQ(tl->signals[0].time, 2);  // in time order
    EXPECT_EQ(tl->signals[1].where, "assets/b.json:7");
    EXPECT_EQ(tl->signals[1].calls.size(), 1u);
    // at() throws on an empty list, so a lost track fails the test instead of reading past the
    // end.
    EXPECT_EQ(tl->moves.at(0).end, glm::vec3(2, 0, 3));
    EXPECT_EQ(tl->activation.at(0).object, "/Props/Pan");
    // An unknown name gives null rather than an error, so callers have to check before using the
    // result.
    EXPECT_EQ(lib.audio("nope"), nullptr);
    EXPECT_EQ(lib.timeline("music/menu"), nullptr);  // kinds are separate
}

// Covers the short forms a material or particle effect may use and the defaults that fill in
// whatever is left out.
TEST(Assets, MaterialsGiveSurfacesAndParticleEffectsTheirMotionAndLook) {
    Content c;
    // Material and palette colours may have three parts or four, and "alpha" may stand beside
    // "color" as a key of its own. A particle's "size" is either a pair or one number. "plain" and
    // "fx/puff" leave nearly everything out, to bring the defaults into view.
    c.write("assets/look.json", R"({
  "materials": {
    "wood": { "color": [0.6, 0.4, 0.2], "pattern": "planks", "patternScale": 0.5 },
    "glass": { "color": [0.8, 0.9, 1, 1], "alpha": 0.4, "emission": [0.1, 0.1, 0.2],
               "pattern": "tiles", "patternColor": [1, 1, 1] },
    "plain": {} },
  "particles": {
    "fx/confetti": { "rate": 40, "burst": 12, "lifetime": 2, "speed": 3, "spread": 60,
                     "gravity": 2.5, "size": [0.1, 0.05], "colors": [[1, 1, 1, 1], [1, 1, 1, 0]],
                     "palette": [[1, 0, 0], [0, 1, 0, 1]], "shape": "square" },
    "fx/puff": { "size": 0.6 } }
})");
    ASSERT_TRUE(c.scenes.loadCatalog().empty());
    const AssetLibrary& lib = c.scenes.assets();
    const Material& wood = *lib.material("wood");
    // Only three parts are given, so the fourth, alpha, is filled in as 1.
    EXPECT_EQ(wood.color, glm::vec4(0.6f, 0.4f, 0.2f, 1));
    EXPECT_EQ(wood.pattern, MaterialPattern::Planks);
    EXPECT_FLOAT_EQ(wood.patternScale, 0.5f);
    // Left unset when the file names no second colour, which keeps that case apart from a colour
    // given as white, as the glass has.
    EXPECT_FALSE(wood.patternColor.has_value());
    const Material& glass = *lib.material("glass");
    // The glass gives a fourth colour part of 1 as well as an alpha of 0.4, and the separate key
    // wins.
    EXPECT_FLOAT_EQ(glass.color.a, 0.4f) << "alpha sets the colour's";
    EXPECT_EQ(glass.emission, glm::vec3(0.1f, 0.1f, 0.2f));
    EXPECT_EQ(glass.patternColor, glm::vec4(1));
    const Material& plain = *lib.material("plain");
    // An empty material is opaque white with no pattern.
    EXPECT_EQ(plain.color, glm::vec4(1));
    EXPECT_EQ(plain.pattern, MaterialPattern::None);

    const ParticleEffect& confetti = *lib.particles("fx/confetti");
    EXPECT_FLOAT_EQ(confetti.rate, 40);
    EXPECT_EQ(confetti.burst, 12);
    EXPECT_FLOAT_EQ(confetti.gravity, 2.5f);
    EXPECT_EQ(confetti.size, glm::vec2(0.1f, 0.05f));
    // The two palette entries mix the short and the full form; the first, [1, 0, 0], gains an
    // alpha of 1. The count is asserted first because the next line indexes the list.
    ASSERT_EQ(confetti.palette.size(), 2u);
    EXPECT_EQ(confetti.palette[0], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(confetti.shape, ParticleShape::Square);
    const ParticleEffect& puff = *lib.particles("fx/puff");
    // One number stands for both parts of the size, so 0.6 becomes (0.6, 0.6).
    EXPECT_EQ(puff.size, glm::vec2(0.6f));
    // Soft is what an effect gets when it names no shape.
    EXPECT_EQ(puff.shape, ParticleShape::Soft);
    // "wood" does exist, but as a material, and a particle lookup must not find it.
    EXPECT_EQ(lib.particles("wood"), nullptr);
}

// One row of the error table: a JSON text with a single mistake and the one message it must
// produce. To cover a new rule of the loader, add a row; the test itself needs no change.
struct BadAsset {
    // Describes the case and also becomes part of the test's name, with each character other than
    // a letter or digit turned into an underscore. It must still be unique after that change: "key
    // order" and "key-order" would clash.
    const char* what;
    // The line breaks inside these texts decide which line the message has to name, so moving one
    // changes the expected number.
    const char* text;  // assets/bad.json
    // Compared character for character: file and line, then the JSON pointer to the faulty place,
    // then the reason. Several messages list the accepted names, so adding an icon, a section or a
    // pattern to the loader means updating the rows that quote the list.
    const char* expected;
};

const BadAsset kBadAssets[] = {
    {"syntax", "{ \"audio\": {\n  \"a\": { \"length\": } } }",
     "assets/bad.json:2: /audio/a/length: syntax error while parsing value - unexpected '}'; "
     "expected '[', '{', or a literal"},
    {"unknown section", "{\n  \"sounds\": {} }",
     "assets/bad.json:2: /sounds: unknown key \"sounds\" (expected audio, sprites, materials, "
     "animators, timelines, particles, clips)"},
    {"missing length", "{ \"audio\": {\n  \"a\": { \"notes\": \"C4\" } } }",
     "assets/bad.json:2: /audio/a: missing key \"length\""},
    {"unknown key", "{ \"sprites\": { \"s\": {\n  \"colour\": [1, 1, 1, 1] } } }",
     "assets/bad.json:2: /sprites/s/colour: unknown key \"colour\" (expected color, image, style, "
     "icon, "
     "iconColor)"},
    {"unknown style", "{ \"sprites\": { \"s\": {\n  \"style\": \"shiny\" } } }",
     "assets/bad.json:2: /sprites/s/style: unknown style \"shiny\" (expected flat, panel, button, "
     "round or icon)"},
    {"unknown icon", "{ \"sprites\": { \"s\": {\n  \"icon\": \"gear\" } } }",
     "assets/bad.json:2: /sprites/s/icon: unknown icon \"gear\" (expected one of sound-on, "
     "sound-off, pause, play, skip, home, restart, next, coin, star, lock, arrow-left, "
     "arrow-right, hand)"},
    {"colour range", "{ \"materials\": { \"m\": { \"colors\": {\n  \"top\": [2, 0, 0, 1] } } } }",
     "assets/bad.json:2: /materials/m/colors/top: colour parts are 0..1, found [2,0,0,1]"},
    {"pattern", "{ \"materials\": { \"m\": {\n  \"pattern\": \"dots\" } } }",
     "assets/bad.json:2: /materials/m/pattern: unknown pattern \"dots\" (expected none, checker, "
     "stripes, planks, tiles, noise or water)"},
    {"alpha range", "{ \"materials\": { \"m\": {\n  \"alpha\": 1.5 } } }",
     "assets/bad.json:2: /materials/m/alpha: alpha is 0..1, found 1.5"},
    {"particle lifetime", "{ \"particles\": { \"p\": {\n  \"lifetime\": 0 } } }",
     "assets/bad.json:2: /particles/p/lifetime: must be at least 0.01, found 0"},
    {"particle colours", "{ \"particles\": { \"p\": { \"colors\": [\n  [1, 1] ] } } }",
     "assets/bad.json:2: /particles/p/colors/0: expected [r, g, b, a], found [1,1]"},
    {"particle shape", "{ \"particles\": { \"p\": {\n  \"shape\": \"star\" } } }",
     "assets/bad.json:2: /particles/p/shape: unknown shape \"star\" (expected soft, disc or "
     "square)"},
    {"parameter kind",
     "{ \"animators\": { \"a\": { \"parameters\": {\n  \"Run\": \"boolean\" } } } }",
     "assets/bad.json:2: /animators/a/parameters/Run: expected \"bool\", \"trigger\", \"int\", "
     "\"float\" or { KIND: default }, found \"boolean\""},
    {"track without times",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"moves\": [\n  { \"object\": \"/A\", \"from\": "
     "0 } ] } } }",
     "assets/bad.json:2: /timelines/t/moves/0: missing key \"to\""},
    {"signal past the end",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"signals\": [\n  { \"time\": 1.5 } ] } } }",
     "assets/bad.json:2: /timelines/t/signals/0/time: a signal's time is within 0..1 (the "
     "timeline's duration), found 1.5: it would never be raised"},
    {"move that runs backwards",
     "{ \"timelines\": { \"t\": { \"duration\": 4, \"moves\": [ { \"object\": \"/A\", \"from\": "
     "3,\n"
     "  \"to\": 1 } ] } } }",
     "assets/bad.json:2: /timelines/t/moves/0/to: \"to\" (1) comes before \"from\" (3)"},
    {"activation after the end",
     "{ \"timelines\": { \"t\": { \"duration\": 4, \"activation\": [ { \"object\": \"/A\",\n"
     "  \"from\": 5, \"to\": 6 } ] } } }",
     "assets/bad.json:2: /timelines/t/activation/0/from: \"from\" is within 0..4 (the timeline's "
     "duration), found 5"},
    {"signal call",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"signals\": [ { \"time\": 0, \"calls\": [\n  { "
     "\"target\": \"/A\", \"call\": \"Target.Nope\" } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/signals/0/calls/0/call: unknown operation \"Target.Nope\""},
    {"signal argument",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"signals\": [ { \"time\": 0, \"calls\": [\n  { "
     "\"target\": \"/A\", \"call\": \"Target.hits\", \"arg\": true } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/signals/0/calls/0/arg: Target.hits takes int, not true"},
    {"rotation keys out of order",
     "{ \"timelines\": { \"t\": { \"duration\": 4, \"rotations\": [ { \"object\": \"/A\", "
     "\"keys\": [\n  [2, 0, 90, 0],\n  [1, 0, 0, 0] ] } ] } } }",
     "assets/bad.json:3: /timelines/t/rotations/0/keys/1: key times must rise from one key to "
     "the next"},
    {"rotation key past the end",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"rotations\": [ { \"object\": \"/A\", "
     "\"keys\": [\n  [2, 0, 90, 0] ] } ] } } }",
     "assets/bad.json:2: /timelines/t/rotations/0/keys/0: a key's time is within 0..1 (the "
     "timeline's duration), found 2"},
    {"unknown interpolation",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"rotations\": [ { \"object\": \"/A\",\n"
     "  \"interpolation\": \"cubic\", \"keys\": [ [0, 0, 0, 0] ] } ] } } }",
     "assets/bad.json:2: /timelines/t/rotations/0/interpolation: unknown interpolation \"cubic\" "
     "(expected linear or smooth)"},
    {"camera key without an aim",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"cameras\": [ { \"object\": \"/Cam\", "
     "\"keys\": [\n  { \"time\": 0, \"position\": [0, 1, 0] } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/cameras/0/keys/0: missing key \"lookAt\""},
    {"camera aim of the wrong form",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"cameras\": [ { \"object\": \"/Cam\", "
     "\"keys\": [ { \"time\": 0, \"position\": [0, 1, 0],\n  \"lookAt\": 3 } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/cameras/0/keys/0/lookAt: expected an object's path or [x, "
     "y, z], found 3"},
    {"camera keys out of order",
     "{ \"timelines\": { \"t\": { \"duration\": 2, \"cameras\": [ { \"object\": \"/Cam\", "
     "\"keys\": [ { \"time\": 1, \"position\": [0, 1, 0], \"lookAt\": \"/A\" },\n  { \"time\": "
     "1, \"position\": [0, 1, 0], \"lookAt\": \"/A\" } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/cameras/0/keys/1/time: key times must rise from one key to "
     "the next"},
    {"field of view too wide",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"cameras\": [ { \"object\": \"/Cam\", "
     "\"keys\": [ { \"time\": 0, \"position\": [0, 1, 0], \"lookAt\": \"/A\",\n  "
     "\"fieldOfView\": 200 } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/cameras/0/keys/0/fieldOfView: must be below 179 degrees, "
     "found 200"},
    {"animator key that sets and plays",
     "{ \"timelines\": { \"t\": { \"duration\": 1, \"animators\": [ { \"object\": \"/A\", "
     "\"keys\": [\n  { \"time\": 0, \"set\": \"Walk\", \"play\": \"Walk\" } ] } ] } } }",
     "assets/bad.json:2: /timelines/t/animators/0/keys/0: expected one of \"set\" (a parameter) "
     "or \"play\" (a state)"},
    {"animator keys going back",
     "{ \"timelines\": { \"t\": { \"duration\": 3, \"animators\": [ { \"object\": \"/A\", "
     "\"keys\": [ { \"time\": 2, \"set\": \"Wave\" },\n  { \"time\": 1, \"play\": \"Sit\" } ] } "
     "] } } }",
     "assets/bad.json:2: /timelines/t/animators/0/keys/1/time: key times must not fall from one "
     "key to the next"},
    {"clip key past the end",
     "{ \"clips\": { \"c\": { \"length\": 1, \"tracks\": [ { \"part\": \"Arm\", \"rotation\": [\n"
     "  [0, 0, 0, 0], [1.5, 0, 0, 0] ] } ] } } }",
     "assets/bad.json:2: /clips/c/tracks/0/rotation/1: a key's time is within 0..1 (the clip's "
     "length), found 1.5"},
    {"clip keys out of order",
     "{ \"clips\": { \"c\": { \"length\": 1, \"tracks\": [ { \"part\": \"Arm\", \"scale\": [\n"
     "  [0.5, 1, 1, 1], [0.5, 1, 2, 1] ] } ] } } }",
     "assets/bad.json:2: /clips/c/tracks/0/scale/1: key times must rise from one key to the next"},
    {"transition to nowhere",
     "{ \"animators\": { \"a\": { \"parameters\": { \"Go\": \"trigger\" }, \"layers\": [ { "
     "\"name\": \"Base\", \"states\": { \"Idle\": {} }, \"transitions\": [ {\n"
     "  \"from\": \"any\", \"to\": \"Jump\", \"when\": [\"Go\"] } ] } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/transitions/0/to: no state \"Jump\" in layer "
     "\"Base\""},
    {"condition on an unknown parameter",
     "{ \"animators\": { \"a\": { \"layers\": [ { \"name\": \"Base\", \"entry\": \"A\", "
     "\"states\": { \"A\": {}, \"B\": {} }, \"transitions\": [ { \"from\": \"A\", \"to\": "
     "\"B\", \"when\": [\n  \"Speed > 1\"] } ] } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/transitions/0/when/0: no parameter \"Speed\""},
    {"comparing a bool with >",
     "{ \"animators\": { \"a\": { \"parameters\": { \"Run\": \"bool\" }, \"layers\": [ { "
     "\"name\": \"Base\", \"entry\": \"A\", \"states\": { \"A\": {}, \"B\": {} }, "
     "\"transitions\": [ { \"from\": \"A\", \"to\": \"B\", \"when\": [\n  \"Run > 1\"] } ] } ] } } "
     "}",
     "assets/bad.json:2: /animators/a/layers/0/transitions/0/when/0: \"Run > 1\": only int and "
     "float parameters compare with > or <"},
    {"state playing a missing clip",
     "{ \"animators\": { \"a\": { \"layers\": [ { \"name\": \"Base\", \"states\": { \"A\": {\n"
     "  \"clip\": \"nope\" } } } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/states/A/clip: no clip \"nope\""},
    {"speed parameter of another kind",
     "{ \"animators\": { \"a\": { \"parameters\": { \"Run\": \"bool\" }, \"layers\": [ { "
     "\"name\": \"Base\", \"states\": { \"A\": {\n  \"speedParameter\": \"Run\" } } } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/states/A/speedParameter: \"Run\" is not a float "
     "parameter"},
    {"speed range with no parameter to bound",
     "{ \"animators\": { \"a\": { \"layers\": [ { \"name\": \"Base\", \"states\": { \"A\": {\n"
     "  \"speedRange\": [0.5, 1] } } } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/states/A/speedRange: bounds a speedParameter, and "
     "the state has none"},
    {"speed range upside down",
     "{ \"animators\": { \"a\": { \"parameters\": { \"S\": \"float\" }, \"layers\": [ { "
     "\"name\": \"Base\", \"states\": { \"A\": { \"speedParameter\": \"S\",\n  \"speedRange\": "
     "[2, 1] } } } ] } } }",
     "assets/bad.json:2: /animators/a/layers/0/states/A/speedRange: expected 0 <= least <= most, "
     "found [2,1]"},
};

// Has no state of its own; it only hands each run its row through GetParam().
class AssetErrorsTest : public ::testing::TestWithParam<BadAsset> {};

// Runs once for each row. One mistake must give exactly one error, with no follow-on complaints
// about the same file, and the valid file beside it must still load.
TEST_P(AssetErrorsTest, IsRejectedNamingFileLineAndPointer) {
    Content c;
    // The file name is part of the contract with the table, where every expected message begins
    // with assets/bad.json.
    c.write("assets/bad.json", GetParam().text);
    // A valid neighbour, to show that even a syntax error in one file does not keep the other from
    // loading.
    c.write("assets/good.json", R"({ "audio": { "kept": { "length": 1 } } })");
    std::vector<DataError> errors = c.scenes.loadCatalog();
    // Ends the run here when the count is wrong, because errors[0] does not exist if nothing was
    // rejected.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text(), GetParam().expected);
    // What was valid is kept.
    EXPECT_NE(c.scenes.assets().audio("kept"), nullptr);
}

// The function at the end builds each case's name from its description, so a failure says what was
// wrong with the input; without it GoogleTest would number the cases.
INSTANTIATE_TEST_SUITE_P(Cases, AssetErrorsTest, ::testing::ValuesIn(kBadAssets),
                         [](const ::testing::TestParamInfo<BadAsset>& info) {
                             // A copy, because the characters are changed in place below. For
                             // example, "comparing a bool with >" becomes
                             // "comparing_a_bool_with__", its last space and the sign each giving
                             // an underscore.
                             std::string name = info.param.what;
                             for (char& ch : name) {
                                 // GoogleTest allows only letters, digits and underscores here.
                                 // The cast is needed because isalnum() is undefined for negative
                                 // values, which a plain char may hold.
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             }
                             return name;
                         });

// Within a kind, a name has to be unique across the whole catalogue and not just inside its file.
TEST(Assets, ANameDefinedInTwoFilesIsAnError) {
    Content c;
    c.write("assets/a.json", R"({ "audio": { "x": { "length": 1 } } })");
    c.write("assets/b.json", "{ \"audio\": {\n \"x\": { \"length\": 2 } } }");
    std::vector<DataError> errors = c.scenes.loadCatalog();
    ASSERT_EQ(errors.size(), 1u);
    // The blame falls on b.json, the later of the two by name, and the message gives the line of
    // the repeated entry.
    EXPECT_EQ(errors[0].text(), "assets/b.json:2: /audio/x: audio clip \"x\" is defined twice");
    // The first definition stays in force: the length is 1 from a.json, not 2 from b.json.
    EXPECT_FLOAT_EQ(c.scenes.assets().audio("x")->length, 1);
}

}  // namespace
}  // namespace ls::test

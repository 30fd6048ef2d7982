/*
 * Checks how scenario text is split into words, read into runs of steps, and refused with a line
 * number and a reason when it is wrong. Text goes in through `parse`, or through files on disk and
 * readScript where includes and relative paths matter, and the tests then look at either the error
 * or the runs of the result. In the tables, a good line is read behind a `start` that makes it
 * legal, and a bad text must give its line and a part of its reason. The number comparisons and
 * literals are checked directly at the end, without a script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/scenario/compare.h"
#include "app/scenario/parser.h"
#include "app/scenario/words.h"
#include "tests/support/temp_dir.h"

namespace ls::scenario {
namespace {

// The text stands for a script called t.scenario in the folder `.`. Relative scene files are
// looked for from there, which is why the error table expects `./missing.json`.
ReadResult parse(std::string_view text) {
    return parseScript(text, "t.scenario", ".");
}

TEST(ScenarioWords, SplitsOnBlanksAndReadsQuotes) {
    struct Case {
        std::string line;
        std::vector<Word> words;
    };
    // A run of blanks and tabs separates words and never makes an empty one, so a blank line gives
    // no words; an empty pair of quotes does make a word. Within quotes, a backslash before a
    // quote or another backslash stands for that second character.
    const Case cases[] = {
        {"a  b\tc", {{"a", false}, {"b", false}, {"c", false}}},
        {R"(scene "GamePlayScene 1")", {{"scene", false}, {"GamePlayScene 1", true}}},
        {R"("say \"hi\"" "a\\b")", {{R"(say "hi")", true}, {R"(a\b)", true}}},
        {R"("" x)", {{"", true}, {"x", false}}},
        {"  ", {}},
    };
    for (const Case& c : cases) {
        const SplitResult r = splitWords(c.line);
        EXPECT_EQ(r.error, "") << c.line;
        EXPECT_EQ(r.words, c.words) << c.line;
    }
    EXPECT_EQ(writtenForm({R"(say "hi" \)", true}), R"("say \"hi\" \\")");
}

TEST(ScenarioWords, RefusesBadQuoting) {
    // In order: a quote left open, an escape other than the two allowed, text straight after a
    // closing quote, a quote opening inside a word, and a backslash with nothing after it. These
    // are raw strings, so the `\n` is a backslash and an n, not a line break.
    for (const std::string line : {R"(a "open)", R"("a\nb")", R"("a"b)", R"(a"b")", R"("end\)"}) {
        EXPECT_NE(splitWords(line).error, "") << line;
    }
}

TEST(ScenarioParser, ReadsTheSetUp) {
    const ReadResult r = parse(R"(# a comment line
pref Cash int 2000
pref Name text "Ann \"A\""
setting screen.height 1280
setting ads.video.result skipped
setting app.developmentBuild true
seed 7
frame 0.02

start
)");
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->reason;
    const Script& s = r.runs.at(0);
    ASSERT_EQ(s.prefs.size(), 2u);
    EXPECT_EQ(s.prefs[0].intValue, 2000);
    EXPECT_TRUE(s.prefs[1].isText);
    EXPECT_EQ(s.prefs[1].textValue, R"(Ann "A")");
    ASSERT_EQ(s.settings.size(), 3u);
    EXPECT_EQ(s.settings[0].value, 1280);
    EXPECT_EQ(s.settings[1].value, "skipped");
    EXPECT_EQ(s.settings[2].value, true);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_DOUBLE_EQ(s.frameTime, 0.02);
    ASSERT_EQ(s.steps.size(), 1u);
    EXPECT_EQ(s.steps[0].line, 10);  // lines count from the file's first, comments and blanks too
}

// The step on the line after a `start`.
Step stepOf(const std::string& line) {
    const ReadResult r = parse("start\n" + line);
    EXPECT_FALSE(r.error) << line << ": " << r.error->reason;
    // Reading stops here unless there are exactly two steps, so index 1 exists below. The empty
    // Step returned instead lets the caller's table go on to its next row.
    if (r.error || r.runs.at(0).steps.size() != 2) return {};
    return r.runs.at(0).steps[1];
}

TEST(ScenarioParser, ReadsEachStep) {
    using K = Step::Kind;
    struct Case {
        std::string line;
        K kind;
        // May be left empty when the kind is all there is to check; the loop tests it first, since
        // calling an empty std::function throws.
        std::function<void(const Step&)> check;
    };
    // Kinds share the fields of Step: `seconds` is the length of a `wait` or `hold` but the time
    // limit of `until` and `walk`, and `count` is a number of frames or of drag steps. A new kind
    // that reuses a field must not disturb what the others read from it.
    const Case cases[] = {
        {"start \"GamePlayScene 1\"", K::Start,
         [](const Step& s) { EXPECT_EQ(s.name, "GamePlayScene 1"); }},
        {"frames 3", K::Frames, [](const Step& s) { EXPECT_EQ(s.count, 3); }},
        {"wait 0.5", K::Wait, [](const Step& s) { EXPECT_DOUBLE_EQ(s.seconds, 0.5); }},
        {"until active @GameManager.winPanel within 5", K::Until,
         [](const Step& s) {
             EXPECT_DOUBLE_EQ(s.seconds, 5);
             EXPECT_EQ(s.condition.object.type, "GameManager");
             EXPECT_EQ(s.condition.object.field, "winPanel");
             EXPECT_EQ(s.text, "until active @GameManager.winPanel within 5");
         }},
        {"until not scene \"Menu\"", K::Until,
         [](const Step& s) {
             EXPECT_DOUBLE_EQ(s.seconds, 120);  // the default time
             EXPECT_TRUE(s.condition.negated);
             EXPECT_EQ(s.condition.name, "Menu");
         }},
        {"click /Canvas/Sound", K::Click,
         [](const Step& s) { EXPECT_EQ(s.object.path, "/Canvas/Sound"); }},
        {"press /A", K::Press, {}},
        {"release @Joystick", K::Release, [](const Step& s) { EXPECT_TRUE(s.object.byType()); }},
        {"hold /A 1.5", K::Hold, [](const Step& s) { EXPECT_DOUBLE_EQ(s.seconds, 1.5); }},
        {"drag /Item to @Basket.slots[2]/Drop steps 4 hold 0.5", K::DragTo,
         [](const Step& s) {
             // `@Basket.slots[2]/Drop` is taken apart into a type, a field, a list index and the
             // path below the object found: Basket, slots, 2 and Drop.
             EXPECT_EQ(s.target.type, "Basket");
             EXPECT_EQ(s.target.index, 2);
             EXPECT_EQ(s.target.rest, "Drop");
             EXPECT_EQ(s.count, 4);
             EXPECT_DOUBLE_EQ(s.seconds, 0.5);
         }},
        {"drag /Item by 10 -20.5", K::DragBy,
         [](const Step& s) {
             EXPECT_EQ(s.count, 10);  // the default steps
             EXPECT_FLOAT_EQ(s.dy, -20.5f);
         }},
        {"gui \"Play again\"", K::Gui, [](const Step& s) { EXPECT_EQ(s.name, "Play again"); }},
        {"walk /Player to /Activities/Kitchen/Stove within 10", K::Walk,
         [](const Step& s) {
             EXPECT_DOUBLE_EQ(s.seconds, 10);
             EXPECT_EQ(s.target.path, "/Activities/Kitchen/Stove");
         }},
        {"place /Player at /Spawn", K::Place,
         [](const Step& s) { EXPECT_EQ(s.target.path, "/Spawn"); }},
        {"call /Managers GameManager.ActivityCompleted 0.5", K::Call,
         [](const Step& s) {
             EXPECT_EQ(s.type, "GameManager");
             EXPECT_EQ(s.operation, "ActivityCompleted");
             ASSERT_TRUE(s.argument);
             EXPECT_EQ(s.argument->kind, Literal::Kind::Float);
         }},
        {"call /Managers GameManager.SetTarget @Target", K::Call,
         [](const Step& s) {
             ASSERT_TRUE(s.argumentObject);
             EXPECT_EQ(s.argumentObject->type, "Target");
         }},
        {"call /A B.c", K::Call, [](const Step& s) { EXPECT_FALSE(s.argument); }},
        {"ad skip", K::Ad,
         [](const Step& s) {
             EXPECT_EQ(s.name, "skip");
             // counted() tells whether success adds to the passed total: `ad skip` only acts,
             // while `expect` checks.
             EXPECT_FALSE(s.counted());
         }},
        {"expect pref Cash >= 2000", K::Expect,
         [](const Step& s) {
             ASSERT_TRUE(s.condition.comparison);
             EXPECT_EQ(s.condition.comparison->op, CompareOp::Ge);
             EXPECT_TRUE(s.counted());
         }},
    };
    for (const Case& c : cases) {
        // Adds the row's line to failures raised inside its check, which cannot see that line
        // itself.
        SCOPED_TRACE(c.line);
        const Step s = stepOf(c.line);
        EXPECT_EQ(s.kind, c.kind);
        EXPECT_EQ(s.line, 2);
        if (c.check) c.check(s);
    }
}

TEST(ScenarioParser, ReadsEveryCondition) {
    using K = Condition::Kind;
    struct Case {
        std::string text;
        K kind;
    };
    const Case cases[] = {
        {"active /A", K::Active},
        {"inactive @T/B", K::Inactive},
        {"exists /A", K::Exists},
        {"scene \"S 1\"", K::Scene},
        {"pref Cash == 0", K::Pref},
        {"pref Name != \"x\"", K::Pref},
        {"text /T == \"Score: 3\"", K::Text},
        {"value /S <= 0.5", K::Value},
        {"interactable /B", K::Interactable},
        {"field /A Animator.enabled == false", K::Field},
        {"field /A OrbitCamera.target == /Player", K::Field},
        {"timescale == 0", K::TimeScale},
        {"volume > 0.25", K::Volume},
        {"anim /P Run == true", K::Anim},
        {"anim /P state Walk", K::AnimState},
        {"anim /P state Wave layer 1", K::AnimState},
        {"anim /P state == true", K::Anim},  // a parameter called "state"
        {"weight /P 1 == 0", K::Weight},
        {"screen /P x < 0.4", K::ScreenAt},
        {"sky \"sky/day\"", K::Sky},
        {"material \"sky/day\" _Rotation < 90", K::Material},
        {"playing /Sound", K::Playing},
        {"event \"GamePlay0\"", K::Event},
        {"events \"A\" \"B\" C", K::Events},
        {"log \"hello\"", K::Log},
        {"log warning \"hello\"", K::Log},
        {"count event \"E\" == 2", K::CountEvent},
        {"count log \"L\" == 0", K::CountLog},
        {"count log error \"L\" > 0", K::CountLog},
        {"banner TL shown", K::Banner},
        {"ad none", K::Ad},
        {"url \"https://x.example\"", K::Url},
    };
    for (const Case& c : cases) {
        const ReadResult r = parse("start\nexpect " + c.text);
        ASSERT_FALSE(r.error) << c.text << ": " << r.error->reason;
        EXPECT_EQ(r.runs.at(0).steps[1].condition.kind, c.kind) << c.text;
    }
    // Two `not`s cancel out, leaving the condition plain, and what follows them is still read in
    // full. The Condition is a copy: the result it is taken from is gone at the end of the
    // statement.
    const Condition logged =
        parse("start\nexpect not not log warning \"hi\"").runs.at(0).steps[1].condition;
    EXPECT_FALSE(logged.negated);
    EXPECT_EQ(logged.level, LogLevel::Warning);
    EXPECT_EQ(logged.name, "hi");
    const Condition counted =
        parse("start\nexpect count log error \"L\" > 0").runs.at(0).steps[1].condition;
    EXPECT_EQ(counted.level, LogLevel::Error);
    EXPECT_EQ(counted.name, "L");
}

// A scenario text that cannot be read: the line and a part of the reason it is refused with.
struct ErrorCase {
    std::string text;
    // Counted from 1 over all lines of the text, blank ones and comments included.
    int line;
    std::string reason;
};

// Taking the array by reference lets the compiler deduce its length N. A failed assertion returns
// from this function only and so ends the table at that row, naming its text.
template <std::size_t N>
void expectReadErrors(const ErrorCase (&cases)[N]) {
    for (const ErrorCase& c : cases) {
        const ReadResult r = parse(c.text);
        ASSERT_TRUE(r.error) << c.text;
        EXPECT_EQ(r.error->line, c.line) << c.text;
        EXPECT_NE(r.error->reason.find(c.reason), std::string::npos)
            << c.text << "\n  reason: " << r.error->reason;
    }
}

TEST(ScenarioParser, NamesTheLineOfEachError) {
    // Columns count from 1 too: in `expect active "/A` the two words and their blanks take 14
    // characters, so the open quote is at 15. The times are capped at 86400 seconds, a bound 1e308
    // breaks although it is a valid finite number, while `nan` is refused as no number at all. In
    // the last row the quotes alone make `start` wrong, for a step's name must be a bare word.
    const ErrorCase cases[] = {
        {"start\n\njump /A", 3, "unknown step `jump`"},
        {"frames 2", 1, "`frames` before `start`"},
        {"start\nseed 3", 2, "`seed` must come before the first `start`"},
        {"start\nexpect active \"/A", 2, "unterminated quote opened at column 15"},
        {"start\nframes two", 2,
         "the number of frames must be an integer in 0..100000000, found two"},
        {"start\nframes -1", 2, "the number of frames must be an integer"},
        {"start\nwait", 2, "missing the time to wait"},
        {"start\nframes 1 2", 2, "unexpected argument 2"},
        {"start\nexpect", 2, "missing a condition"},
        {"start\nexpect shiny /A", 2, "unknown condition `shiny`"},
        {"start\nexpect count", 2, "missing `event` or `log` after count"},
        {"start\nexpect count events \"E\" == 1", 2,
         "expected `event` or `log` after count, found events"},
        {"start\nexpect active Player", 2,
         "expected an object address (/Path or @Type), found Player"},
        {"start\nexpect active /A//B", 2, "an empty name in the object address /A//B"},
        {"start\nexpect active @T.f[x]", 2, "a bad list index"},
        {"start\nexpect active @.f", 2, "expected @Type, @Type.field or @Type.field[i]"},
        {"start\nexpect pref Cash 3", 2, "expected a comparison (== != < <= > >=)"},
        {"start\nexpect pref Cash ==", 2, "missing a value after =="},
        {"start\nexpect pref Cash == true", 2, "a preference compares with a number or a text"},
        {"start\nexpect text /T < \"a\"", 2, "a text compares with == or != only"},
        {"start\nexpect value /S == high", 2,
         "a slider's value compares with a number, found high"},
        {"start\nexpect count event \"E\" == 1.5", 2, "a count compares with an integer"},
        {"start\nexpect anim /P Run < true", 2, "true and false compare with == or != only"},
        {"start\nexpect anim /P state Walk 1", 2,
         "expected `layer` after the state's name, found 1"},
        {"start\nexpect field /A enabled == true", 2, "expected the field as Type.name"},
        {"start\nexpect banner TOP shown", 2, "expected TL, TR, BL, BR or PANEL, found TOP"},
        {"start\nexpect ad open", 2, "expected showing or none, found open"},
        {"start\nexpect screen /P z < 1", 2, "expected x or y (across or up the screen), found z"},
        {"start\nexpect log loud \"x\"", 2, "expected a log level"},
        {"start\nexpect events", 2, "missing the event names"},
        {"start\ndrag /A over /B", 2, "expected `to OBJECT` or `by DX DY`, found over"},
        {"start\ndrag /A to /B steps 0", 2,
         "the number of drag steps must be an integer in 1..100000"},
        {"start\ndrag /A by 1 2 fast", 2, "unexpected argument fast"},
        {"start\nwalk /P /Q", 2, "expected `to` after the character, found /Q"},
        {"start\ndrive /C /T for 3", 2, "expected `at` after the vehicle, found /T"},
        {"start\ndrive /C at /T", 2, "missing `for` after the target"},
        {"start\nplace /P on /Q", 2, "expected `at` after the object, found on"},
        {"start\ncall /A Operation", 2, "expected the operation as Type.name, found Operation"},
        {"start\nad open", 2, "expected close, finish, skip or fail, found open"},
        {"start\nuntil active /A within soon", 2,
         "the time after `within` must be a number of seconds, found soon"},
        {"start\nuntil active /A within 1e308", 2,
         "the time after `within` must be at most 86400 seconds (a day of game time), found 1e308"},
        {"start\nhold /A 1e9", 2, "the time to hold must be at most 86400 seconds"},
        {"start\nwait 1e308", 2, "the time to wait must be at most 86400 seconds"},
        {"start\nwait nan", 2, "the time to wait must be a number of seconds, found nan"},
        {"start\nstart missing.json", 2, "scene file not found: ./missing.json"},
        {"map \"S\" nowhere.json", 1, "scene file not found: ./nowhere.json"},
        {"pref Cash float 1", 1, "expected `int` or `text` after the key, found float"},
        {"pref Cash int 99999999999", 1, "the value must be an integer in"},
        {"setting screen.height tall", 1, "screen.height"},
        {"setting no.such.key 1", 1, "no.such.key"},
        {"frame 0", 1, "the frame time must be more than 0 and at most 0.1 seconds, found 0"},
        {"seed -4", 1, "the seed must be an integer"},
        {"\"start\"", 1, "expected a step, found \"start\""},
    };
    expectReadErrors(cases);
}

TEST(ScenarioParser, ResolvesFilesAgainstTheScenarioFolder) {
    // The folder lies away from the working directory, so a path resolved against the wrong one of
    // the two would not be found.
    const auto dir = std::filesystem::temp_directory_path() / "lifesim-parser-test";
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "sub" / "level.json") << "{}";
    // The lines end in a carriage return and a line feed. A carriage return kept at the end would
    // become part of the file name, and the lookup would fail.
    std::ofstream(dir / "sub" / "t.scenario")
        << "map \"Level 1\" level.json\r\nstart level.json\r\n";
    const ReadResult r = readScript((dir / "sub" / "t.scenario").string());
    ASSERT_FALSE(r.error) << r.error->reason;
    EXPECT_EQ(r.runs.at(0).maps.at(0).file, dir / "sub" / "level.json");
    EXPECT_EQ(r.runs.at(0).steps.at(0).file, dir / "sub" / "level.json");
    std::filesystem::remove_all(dir);

    const ReadResult missing = readScript((dir / "none.scenario").string());
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->line, 0);
}

// A fresh folder of scenario files for the include cases (one per test, so parallel runs never
// share it); removed at the end.
class IncludedFiles : public ::testing::Test {
protected:
    test::TempDir temp;
    // Initialised from `temp`, so it has to stay declared after it.
    std::filesystem::path dir = temp.path();
    // `write` opens files but creates no folders; a name outside `dir` itself or `common` would
    // silently write nothing.
    void SetUp() override { std::filesystem::create_directories(dir / "common"); }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    ReadResult read(const std::string& name) { return readScript((dir / name).string()); }
};

TEST_F(IncludedFiles, RunInPlaceRelativeToTheirOwnFolder) {
    write("level.json", "{}");
    // `../level.json` is written for a file in `common`: it leads to `dir/level.json` only if it
    // is resolved from there. From the scenario's own folder it would point outside `dir`.
    write("common/boot.steps", "# boot\nstart ../level.json\nframes 1\n");
    write("t.scenario", "pref Activity int 2\ninclude common/boot.steps\nframes 5\n");
    const ReadResult r = read("t.scenario");
    ASSERT_FALSE(r.error) << r.error->reason;
    ASSERT_EQ(r.runs.at(0).steps.size(), 3u);
    // equivalent asks the file system whether both name the same file, so a `common/..` left in
    // the path does no harm. Both files must exist for it, hence the level.json above.
    EXPECT_TRUE(std::filesystem::equivalent(r.runs.at(0).steps[0].file, dir / "level.json"));
    EXPECT_EQ(r.runs.at(0).steps[1].text, "frames 1");
    EXPECT_EQ(r.runs.at(0).steps[1].line, 2);  // reported at the include line
    EXPECT_EQ(r.runs.at(0).steps[2].count, 5);
    EXPECT_EQ(r.runs.at(0).steps[2].line, 3);
}

TEST_F(IncludedFiles, ErrorsNameTheFileTheLineAndBothFilesOfACycle) {
    struct Case {
        std::string scenario, other, reason;
        int line;
    };
    const Case cases[] = {
        {"start\ninclude b.steps\n", "frames 1\nfly away\n",
         "in b.steps line 2: unknown step `fly`", 2},
        {"start\ninclude b.steps\n", "include t.scenario\n",
         "an include cycle: b.steps includes t.scenario", 2},
        {"include t.scenario\n", "", "an include cycle: t.scenario includes t.scenario", 1},
        {"start\ninclude none.steps\n", "", "included file not found", 2},
        {"start\ninclude b.steps extra\n", "", "unexpected argument extra", 2},
        {"include b.steps\nstart\n", "cases A\n1\nend\n",
         "in b.steps line 1: a cases table belongs in the scenario, not in a file it includes", 1},
    };
    for (const Case& c : cases) {
        write("t.scenario", c.scenario);
        write("b.steps", c.other);
        const ReadResult r = read("t.scenario");
        ASSERT_TRUE(r.error) << c.scenario;
        EXPECT_EQ(r.error->line, c.line) << c.scenario;
        EXPECT_NE(r.error->reason.find(c.reason), std::string::npos)
            << c.scenario << "\n  reason: " << r.error->reason;
    }
}

TEST_F(IncludedFiles, ACasesTableReadsTheScenarioOncePerRow) {
    write("common/boot.steps", "start\nframes {N}\n");
    write("t.scenario", R"(# two rows
cases KEY N CHECK
      Cash 1 "active /A"
      # a comment between rows
      Name 2 "text /T == \"{x}\""
end
pref {KEY} int {N}
include common/boot.steps
expect {CHECK}
)");
    const ReadResult r = read("t.scenario");
    ASSERT_FALSE(r.error) << r.error->line << ": " << r.error->reason;
    ASSERT_EQ(r.runs.size(), 2u);
    const Script& first = r.runs[0];
    const Script& second = r.runs[1];
    // A run is named after the line of its row, with the values in the order of the header. A
    // value that was quoted is shown quoted, its inner quotes escaped again.
    EXPECT_EQ(first.caseName, "case line 3: KEY=Cash N=1 CHECK=\"active /A\"");
    EXPECT_EQ(second.caseName, R"(case line 5: KEY=Name N=2 CHECK="text /T == \"{x}\"")");
    EXPECT_EQ(first.prefs.at(0).key, "Cash");
    EXPECT_EQ(second.prefs.at(0).key, "Name");
    EXPECT_EQ(second.prefs.at(0).intValue, 2);
    ASSERT_EQ(second.steps.size(), 3u);
    EXPECT_EQ(second.steps[1].count, 2);  // bound in the included file too
    EXPECT_EQ(first.steps[2].condition.kind, Condition::Kind::Active);
    // A value stands for the words written in it; braces within it are not read again.
    EXPECT_EQ(second.steps[2].text, R"(expect text /T == "{x}")");
    // The row's quotes are undone first, which leaves `text /T == "{x}"`; put in place of
    // `{CHECK}`, that is split into words again and gives the text {x}. Were its braces looked up
    // as well, x would be refused as no name of the table.
    EXPECT_EQ(second.steps[2].condition.comparison->value.text, "{x}");
    EXPECT_EQ(second.steps[2].line, 9);
}

TEST(ScenarioParser, BadCasesTablesAreReadErrorsAtTheirLine) {
    // Faults of the table as a whole, such as no rows or no `end`, are put at the `cases` line;
    // faults of a row at the row's. In the last case N=1 reads well and N=x does not, so the error
    // stays at the `frames` line, 6, and the row is added to the reason.
    const ErrorCase cases[] = {
        {"cases\n1\nend\nstart", 1, "missing the names after `cases`"},
        {"cases A 2B\n1 2\nend\nstart", 1, "a name in the cases table is letters, digits and _"},
        {"cases A A\n1 2\nend\nstart", 1, "the name A is in the cases table twice"},
        {"cases A B\n1 2\n3\nend\nstart", 3, "a row of 1 value for the 2 names A B"},
        {"cases A\nend\nstart", 1, "the cases table has no rows"},
        {"cases A\n1\nstart", 1, "the cases table has no `end`"},
        {"cases A\n1\nend\ncases B\n2\nend\nstart", 4,
         "a second cases table (the first is at line 1)"},
        {"cases A\n1\nend\nstart\nframes {B}", 5, "{B} is not a name of the cases table (A)"},
        {"start\ncases A\n1\nend", 2, "`cases` must come before the first `start`"},
        {"cases A\n\"1\nend", 2, "unterminated quote"},
        // An error that only a row's values make names the row.
        {"cases N\n1\nx\nend\nstart\nframes {N}", 6,
         "the number of frames must be an integer in 0..100000000, found x (case line 3: N=x)"},
    };
    expectReadErrors(cases);
}

TEST(ScenarioCompare, NumbersWithinTheTolerance) {
    using O = CompareOp;
    struct Case {
        double found;
        O op;
        double expected;
        bool holds;
    };
    // Numbers closer than the tolerance count as equal for all six operators. 1.00005 is therefore
    // <= 1 and not > 1, and 0.99995 is >= 1 and not < 1; 1.0002 is already too far. The rows place
    // the tolerance between 0.00005 and 0.0002.
    const Case cases[] = {
        {1.00005, O::Eq, 1, true},  {1.0002, O::Eq, 1, false}, {1.00005, O::Ne, 1, false},
        {0.99995, O::Lt, 1, false}, {0.9, O::Lt, 1, true},     {1.00005, O::Le, 1, true},
        {1.00005, O::Gt, 1, false}, {1.1, O::Gt, 1, true},     {0.99995, O::Ge, 1, true},
        {0.9, O::Ge, 1, false},     {-2, O::Le, -1, true},     {2000, O::Eq, 2000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compareNumbers(c.found, c.op, c.expected), c.holds)
            << c.found << " " << compareOpText(c.op) << " " << c.expected;
    }
    // compareEqual gets the outcome of the equality test and applies == or != to it, which suits
    // texts and booleans that have no order.
    EXPECT_TRUE(compareEqual(false, O::Ne));
    EXPECT_EQ(numberText(2000), "2000");
    EXPECT_EQ(numberText(0.5), "0.5");
}

TEST(ScenarioParser, ReadsLiterals) {
    EXPECT_EQ(parseLiteral({"true", false}).kind, Literal::Kind::Bool);
    EXPECT_EQ(parseLiteral({"true", true}).kind, Literal::Kind::Text);
    EXPECT_EQ(parseLiteral({"-3", false}).integer, -3);
    EXPECT_EQ(parseLiteral({"2.5", false}).kind, Literal::Kind::Float);
    EXPECT_EQ(parseLiteral({"Happy", false}).kind, Literal::Kind::Text);
    // C's strtod would take nan for a number; here it is a plain text.
    EXPECT_EQ(parseLiteral({"nan", false}).kind, Literal::Kind::Text);
}

}  // namespace
}  // namespace ls::scenario

/*
 * Checks the two text parsers of the simulator: InputScript::Parse for timed input actions and
 * SimOptions::Parse for the command line. Both return something that tests false on bad input and
 * explain it through the error string passed in. Good input is compared field by field, while bad
 * input runs through tables, one mistake per entry.
 */
#include <gtest/gtest.h>

#include "tools/sim/InputScript.h"
#include "tools/sim/SimOptions.h"

using namespace sim;

// The script is out of order on purpose: 2.0 comes before 0.5, so the indices below follow time,
// not position in the text.
TEST(InputScript, ParsesEveryActionAndSortsThemByTime) {
  std::string error;
  auto script = InputScript::Parse(
      "# hold from half a second\n"
      "2.0 up\n"
      "0.5 down\n"
      "1   down LEFT   # a fork\n"
      "1.5 down RIGHT\n"
      "3 down 100 250.5\n"
      "\n"
      "4 click Canvas/Panel/Next Button ▶ é\n"
      "5 call GameOver MISSED\n"
      "6 call NextLevel\n",
      "in.txt", error);
  ASSERT_TRUE(script) << error;
  const auto& a = script->actions;
  // Ten lines go in; the comment line and the blank one yield no action.
  ASSERT_EQ(a.size(), 8u);
  EXPECT_EQ(a[0].time, 0.5);
  EXPECT_EQ(a[0].point, InputAction::Point::Default);
  EXPECT_EQ(a[1].point, InputAction::Point::Left);
  EXPECT_EQ(a[2].point, InputAction::Point::Right);
  EXPECT_EQ(a[3].kind, InputAction::Kind::Up);
  // The line number refers to the source text, comment lines included: "2.0 up" is the second line
  // although sorting moved it to index 3.
  EXPECT_EQ(a[3].line, 2);
  EXPECT_EQ(a[4].point, InputAction::Point::Explicit);
  EXPECT_FLOAT_EQ(a[4].y, 250.5f);
  EXPECT_EQ(a[5].target, "Canvas/Panel/Next Button ▶ é");  // UTF-8 names pass
  EXPECT_EQ(a[6].target, "GameOver");
  EXPECT_EQ(a[6].argument, "MISSED");
  EXPECT_EQ(a[7].argument, "");
}

TEST(InputScript, AMalformedLineIsAnErrorThatNamesTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 down\nsoon up\n", "in.txt:2: expected a time"},
      {"1 jump\n", "in.txt:1: unknown action \"jump\""},
      {"1 down UP\n", "in.txt:1: \"down\" takes"},
      {"1 down 3 x\n", "in.txt:1: expected two numbers"},
      {"# c\n1 up now\n", "in.txt:2: \"up\" takes nothing more"},
      {"1 click\n", "in.txt:1: \"click\" needs"},
      {"1 call\n", "in.txt:1: \"call\" needs"},
      {"-1 up\n", "in.txt:1: expected a time"},
      {"2\n", "in.txt:1: expected an action"},
      {"1 up\n2 click A/\xff\n", "in.txt:2: the line is not valid UTF-8"},
      {"1 click A/\xc3\n", "in.txt:1: the line is not valid UTF-8"},           // cut short
      {"1 click A/\xc0\xaf\n", "in.txt:1: the line is not valid UTF-8"},       // overlong '/'
      {"1 click A/\xed\xa0\x80\n", "in.txt:1: the line is not valid UTF-8"},  // a lone surrogate
      {"1 click A/\xf4\x90\x80\x80\n", "in.txt:1: the line is not valid UTF-8"},  // past U+10FFFF
  };
  for (auto [text, expected] : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(text, "in.txt", error)) << text;
    // rfind with position 0 can match only at the start, so this is a prefix test: the file name,
    // line number and opening words are fixed, the rest of the message may vary.
    EXPECT_EQ(error.rfind(expected, 0), 0u) << text << " -> " << error;
  }
}

TEST(SimOptions, ParsesTheCommandLineAndRejectsBadValues) {
  std::string error;
  auto o = SimOptions::Parse({"--seed", "42", "--seconds", "12.5", "--until", "complete", "--dev", "--trace", "-",
                              "--now", "2026-12-22 08:00:00", "--sample-every", "10"},
                             error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->seconds, 12.5);
  EXPECT_EQ(o->until, "complete");
  EXPECT_TRUE(o->dev);
  EXPECT_EQ(o->now, "2026-12-22 08:00:00");
  EXPECT_EQ(o->sampleEvery, 10);
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--seed", "x"}, {"--seed", "-3"}, {"--until", "later"}, {"--seconds"}, {"--frobnicate"}, {"--sample-every", "0"},
           {"--seed", "1e3"}, {"--seed", "+4"}, {"--seconds", "1e3"}, {"--sample-every", "2.0"}}) {
    // Without clearing, a message left by the previous entry would satisfy the check that this one
    // reports an error.
    error.clear();
    EXPECT_FALSE(SimOptions::Parse(bad, error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

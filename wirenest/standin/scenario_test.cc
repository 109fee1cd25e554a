/*
 * Checks scenario parsing and reading: a scenario without a world, a file with both a world and
 * answers, malformed files whose single-line error must start with a known prefix, and paths that
 * are not regular files of sane size, which must fail with the error MakeUnreadableWorlds gives
 * for each.
 */
#include "wirenest/standin/scenario.h"

#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "wirenest/standin/world_queries.h"

namespace standin {
namespace {

TEST(ScenarioTest, WithoutAWorldTheWorldIsEmpty) {
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ParseScenario(R"({"answers": {"is_ok": 1}})", &scenario, &error)) << error;
  // A lone int for is_ok is read as a one-item list, so the first call returns it.
  EXPECT_EQ(1, scenario.answers.NextIsOk());
  EXPECT_FALSE(scenario.world.local);
  EXPECT_EQ(0, IsOk(scenario.world));
  EXPECT_EQ((Answer{-1, ""}), DevicesList(scenario.world, "local"));
  EXPECT_EQ((Answer{0, "[]"}), ComputersList(scenario.world, "remote"));
}

TEST(ScenarioTest, ReadsTheWorldAndTheAnswers) {
  TempDir dir;
  WriteFile(dir.File("s.json"), R"({
    "world": {"local": {"id_comp": "7", "comp_name": "pc"}},
    "answers": {"email": [1, "x@y.z"]}})");
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(ReadScenario(dir.File("s.json"), &scenario, &error)) << error;
  EXPECT_EQ("pc", scenario.world.local->comp_name);
  EXPECT_EQ((Answer{1, "x@y.z"}), scenario.answers.email());
}

TEST(ScenarioTest, BadFilesSayWhatIsWrong) {
  TempDir dir;
  const struct {
    const char* content;  // null: no file
    const char* problem;
  } cases[] = {
#ifdef _WIN32
      {nullptr, "cannot be read: "},  // in the system's own words
#else
      {nullptr, "cannot be read: No such file or directory"},
#endif
      {"{\"answers\": {", "invalid JSON: "},
      {"{} {}", "invalid JSON: "},
      {"[1]", "the scenario must be an object"},
      {R"({"world": {"version": 1}})", "world.version must be a string"},
      {R"({"answers": {"requests": []}})", "answers.requests must be an object"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File("bad.json");
    // Removed first so that the null-content case has no file, even after an earlier case wrote
    // one.
    remove(path.c_str());
    if (c.content)
      WriteFile(path, c.content);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ReadScenario(path, &scenario, &error)) << c.problem;
    // Position 0: the error must begin with the prefix, and the system's wording may follow it.
    EXPECT_EQ(0u, error.find(c.problem)) << error;
    EXPECT_EQ(std::string::npos, error.find('\n')) << error;
  }
}

// A FIFO would hold the run until a writer came, and /dev/zero grow it until
// memory ran out: the scenario is read as the state file is.
TEST(ScenarioTest, WhatIsNotARegularFileOfSaneSizeIsRefusedWithoutWaiting) {
  TempDir dir;
  const std::vector<UnreadableWorld> cases = MakeUnreadableWorlds(dir);
  // At least two cases, so that an empty list cannot pass the loop without checking anything.
  ASSERT_LE(2u, cases.size());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(ReadScenario(c.path, &scenario, &error));
    EXPECT_EQ(c.error, error);
  }
}

}  // namespace
}  // namespace standin

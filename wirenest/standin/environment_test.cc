/*
 * Checks that text in letters no single ANSI code page holds survives the trip through the
 * environment. A value set through ScopedEnvironment reads back unchanged from Environment, the
 * default state path is built under such a folder and written and loaded there, and the exported
 * functions use, log to and report the very files whose names the WIRENEST_* variables give.
 */
#include "wirenest/standin/environment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "wirenest/standin/demo_world.h"
#include "wirenest/standin/library.h"
#include "wirenest/standin/state_file.h"
#include "wirenest/standin/variant_text.h"
#include "wirenestdk.h"

namespace standin {
namespace {

// Letters that no ANSI code page holds together, one beyond the BMP among
// them, and "Ł", which a Western one replaces by its nearest, "L".
const char kFolder[] = "\xC5\x81ukasz \xD0\x94\xD0\xB0\xD1\x88\xD0\xB0";       // Łukasz Даша
const char kFile[] = "\xC3\xA9tat-\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x94\x8C";  // état-日本 🔌

#ifdef _WIN32
const char kSeparator[] = "\\";
#else
const char kSeparator[] = "/";
#endif

// Only a regular file counts; passing an error code means a missing or unreadable path gives false
// instead of throwing.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::u8path(path), ignored);
}

TEST(EnvironmentTest, GivesTheValueAsSetAndNothingWhenUnset) {
  const char kName[] = "WIRENEST_TEST_VARIABLE";
  ScopedEnvironment environment;
  // One value is a path with a separator between the two names; the other is 1000 ASCII letters
  // followed by the file name, so length is checked as well as letters.
  for (const std::string& value :
       {std::string(kFolder) + kSeparator + kFile, std::string(1000, 'x') + kFile}) {
    environment.Set(kName, value);
    EXPECT_EQ(value, Environment(kName));
  }
  environment.Unset(kName);
  EXPECT_EQ("", Environment(kName));
}

// A profile folder named in such letters holds the state, in that very
// folder.
TEST(EnvironmentTest, TheDefaultStateGoesUnderAFolderOfAnyLetters) {
  TempDir dir;
  ScopedEnvironment environment;
#ifdef _WIN32
  const std::string place = dir.path() + "\\" + kFolder + "\\AppData\\Local";
  environment.Set("LOCALAPPDATA", place);
#else
  // Elsewhere the expected path is XDG_STATE_HOME followed by wirenest/standin-world.json, with
  // the separator of the platform.
  const std::string place = dir.File(kFolder) + "/state";
  environment.Set("XDG_STATE_HOME", place);
#endif
  const std::string state = place + kSeparator + "wirenest" + kSeparator + "standin-world.json";
  std::string why_none;
  ASSERT_EQ(state, DefaultStatePath(&why_none));
  World world;
  std::string error;
  // The change renames the local computer to kFile; loading the file afterwards proves that the
  // name came back exactly as it was written.
  ASSERT_TRUE(ChangeState(
      state, DemoWorld(),
      [](World* changed) {
        changed->local->comp_name = kFile;
        return true;
      },
      std::chrono::milliseconds(1000), &world, &error))
      << error;
  EXPECT_TRUE(Exists(state));
  World loaded;
  ASSERT_EQ(StateLoad::kLoaded, LoadState(state, &loaded, &error)) << error;
  EXPECT_EQ(kFile, loaded.local->comp_name);
}

// The library's scenario, state file and call log, named so, are the files
// it uses; a file it cannot use is named in its line on standard error.
class EnvironmentLibraryTest : public testing::Test {
 protected:
  // folder_ ends with a separator so that file names can be appended to it; ResetForTesting runs
  // at both ends of each test, and the folder exists before the variables name files in it.
  EnvironmentLibraryTest() : folder_(dir_.path() + kSeparator + kFolder + kSeparator) {
    ResetForTesting();
    MakeDirectory(dir_.path() + kSeparator + kFolder);
    environment_.Set("WIRENEST_SCENARIO", folder_ + kFile + ".scenario");
    environment_.Set("WIRENEST_STATE", folder_ + kFile + ".state");
    environment_.Set("WIRENEST_CALL_LOG", folder_ + kFile + ".log");
  }
  ~EnvironmentLibraryTest() override { ResetForTesting(); }

  TempDir dir_;
  ScopedEnvironment environment_;
  const std::string folder_;
};

TEST_F(EnvironmentLibraryTest, UsesTheFilesItsVariablesName) {
  // The scenario answers the version query with result 1 and that text; the log then holds one
  // JSON array per call, the function's name followed by its text inputs.
  WriteFile(folder_ + kFile + ".scenario", R"({"answers": {"version": [1, "from the scenario"]}})");
  ScopedVariant version, params;
  EXPECT_EQ(1, WN_GetLibVersion(version.get()));
  EXPECT_EQ("from the scenario", VariantText(*version.get()));
  ASSERT_TRUE(SetVariantText(params.get(), "{\"compress\":\"zlib\"}"));
  EXPECT_EQ(1, WN_SetDefaultConnectParameters(*params.get()));

  EXPECT_EQ(
      (std::vector<std::string>{R"(["WN_GetLibVersion"])",
                                R"(["WN_SetDefaultConnectParameters","{\"compress\":\"zlib\"}"])"}),
      ReadLines(folder_ + kFile + ".log"));
  // The parameters that were set must reach the state file named by WIRENEST_STATE.
  EXPECT_NE(std::string::npos, ReadFile(folder_ + kFile + ".state").find("\"zlib\""));
}

TEST_F(EnvironmentLibraryTest, ALineOnStandardErrorNamesTheFileItCannotUse) {
  const std::string state = folder_ + kFile + ".state";
  WriteFile(folder_ + kFile + ".scenario", "{}");
  // A directory where the state file should be makes the library refuse: WN_GetLibVersion returns
  // 0 and writes one line that names the path.
  MakeDirectory(state);
  testing::internal::CaptureStderr();
  ScopedVariant version;
  EXPECT_EQ(0, WN_GetLibVersion(version.get()));
  EXPECT_EQ("wirenest stand-in: " + state + ": is not a regular file\n",
            testing::internal::GetCapturedStderr());
}

}  // namespace
}  // namespace standin

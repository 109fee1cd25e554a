// The library as the front end sees it: its exported functions, driven
// through the environment, the scenario file and the call log.
#include "wirenestdk.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#endif
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>

#include <gtest/gtest.h>

#include "platform/text.h"
#include "tests/support/json_text.h"
#include "tests/support/library_texts.h"
#include "tests/support/lock_holder.h"
#include "tests/support/test_files.h"
#include "wirenest/standin/call_log.h"
#include "wirenest/standin/library.h"
#include "wirenest/standin/password_hash.h"
#include "wirenest/standin/variant_text.h"

namespace standin {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Long enough for any answer, a busy machine's save to disk included, but
// one that never comes; shorter than the front end waits for one.
const milliseconds kAnswerPatience(30000);

// The variables that place the state when WIRENEST_STATE does not: its
// folder goes into the first one's.
#ifdef _WIN32
const char* const kStatePlaceVariables[] = {"LOCALAPPDATA"};
#else
// The fixture points only the first entry at its temporary folder. The test with no place for the
// state sets or unsets each entry by index, so every case there needs one place per entry here.
const char* const kStatePlaceVariables[] = {"XDG_STATE_HOME", "HOME"};
#endif

// An input value holding a text.
class Text {
 public:
  // value_ owns a BSTR made from the text, and the destructor's VariantClear frees it. Copying is
  // deleted, so that BSTR is freed once.
  explicit Text(const std::string& text) {
    VariantInit(&value_);
    value_.vt = VT_BSTR;
    value_.bstrVal = NarrowToBstr(text);
  }
  ~Text() { VariantClear(&value_); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;
  // Returns a copy of the struct that shares the BSTR pointer, so the copy is good only while this
  // Text lives. Passing Text(...) straight into a call keeps the temporary alive until that full
  // expression ends.
  operator VARIANT() const { return value_; }

 private:
  VARIANT value_;
};

// Reads the text of an out value filled by an exported call; an empty out value gives the empty
// text that the tests compare against.
std::string TextOf(ScopedVariant& out) { return VariantText(*out.get()); }

// The drains the callback took, as the front end takes them.
struct Drains {
  // Guards both vectors, which are kept in step: each push adds one drain and its time together,
  // so times[i] is when taken[i] arrived.
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Drain> taken;
  std::vector<Clock::time_point> times;
} g_drains;

// One call of this callback makes one Drain. It fetches batches until WN_GetEvents returns 0, so
// each callback costs one more logged WN_GetEvents than the batches it found. One batch therefore
// logs two calls.
void WN_CALL TakeEvents() {
  Drain drain;
  for (;;) {
    ScopedVariant batch;
    if (!WN_GetEvents(-1, batch.get()))
      break;
    drain.push_back(TextOf(batch));
  }
  // Both vectors are pushed and waiters are woken under one lock, so WaitForDrains never sees a
  // drain without its time.
  std::lock_guard<std::mutex> lock(g_drains.mutex);
  g_drains.taken.push_back(drain);
  g_drains.times.push_back(Clock::now());
  g_drains.changed.notify_all();
}

// Outlives the library's thread only if exit stops that thread first.
std::string g_last_batch = "a text too long to be kept inside the string itself";

// Sleeps first, so the death test's exit, 20 ms after its request, comes while this callback still
// runs. Any batch taken afterwards is written into g_last_batch, a global that exit destroys.
void WN_CALL TakeEventsSlowly() {
  std::this_thread::sleep_for(milliseconds(100));
  for (;;) {
    ScopedVariant batch;
    if (!WN_GetEvents(-1, batch.get()))
      break;
    g_last_batch = TextOf(batch);
  }
}

class ExportsTest : public ::testing::Test {
 protected:
  // The library is reset before the variables are set, and the next exported call takes the
  // environment afresh, as the tests that change variables after ResetForTesting rely on.
  ExportsTest() {
    ResetForTesting();
    environment_.Set("WIRENEST_CALL_LOG", CallLog());
    environment_.Set("WIRENEST_STATE", StateFile());
    // A test that unsets WIRENEST_STATE then finds its default state under dir_/xdg, inside the
    // temporary folder.
    environment_.Set(kStatePlaceVariables[0], dir_.File("xdg"));
    // Tests that want a scenario call UseScenario; every other test runs with none.
    environment_.Unset("WIRENEST_SCENARIO");
    // g_drains is global and outlives each test, so it is cleared here for WaitForDrains to count
    // from zero.
    std::lock_guard<std::mutex> lock(g_drains.mutex);
    g_drains.taken.clear();
    g_drains.times.clear();
  }
  // The body runs before dir_ and environment_ are destroyed, because members go after the
  // destructor's body.
  ~ExportsTest() override { ResetForTesting(); }

  // The file is written even when the text is empty; the bad-scenario test then points the
  // variable at a missing file instead.
  void UseScenario(const std::string& scenario) {
    WriteFile(dir_.File("scenario.json"), scenario);
    environment_.Set("WIRENEST_SCENARIO", dir_.File("scenario.json"));
  }
  std::string CallLog() const { return dir_.File("calls.log"); }
  std::string StateFile() const { return dir_.File("state.json"); }

  // ASSERT in a helper returns only from the helper, not from the test. Answers are held until
  // both the callback and the queue are on.
  void ListenForEvents() {
    ASSERT_EQ(1, WN_SetEventCallback(TakeEvents));
    ASSERT_EQ(1, WN_EnableEventsQueue(1));
  }
  // Waits at most kAnswerPatience. On a timeout it returns whatever has arrived, so the caller's
  // comparison fails and shows the drains instead of hanging. It returns a copy taken under the
  // lock.
  std::vector<Drain> WaitForDrains(size_t count) {
    std::unique_lock<std::mutex> lock(g_drains.mutex);
    g_drains.changed.wait_for(lock, kAnswerPatience,
                              [&] { return g_drains.taken.size() >= count; });
    return g_drains.taken;
  }
  // A snapshot with no wait, for checks that nothing has arrived yet.
  size_t DrainCount() {
    std::lock_guard<std::mutex> lock(g_drains.mutex);
    return g_drains.taken.size();
  }
  // The call's return code is ignored. Callers search the text for "\"locked\":true" or
  // "\"locked\":false".
  std::string DeviceInfo(const std::string& id_comp, const std::string& id_device) {
    ScopedVariant info;
    WN_GetDeviceInfo(Text(id_comp), Text(id_device), info.get());
    return TextOf(info);
  }

  // Members are destroyed in reverse order, so environment_ goes before dir_.
  TempDir dir_;
  ScopedEnvironment environment_;
};

// Each call is one JSON array of its name and arguments. 0xFFFFFFFF cast to int32_t becomes -1 and
// is logged as -1. The two WN_GetEvents lines come from TakeEvents: one returns the batch, the
// other returns 0 and ends its loop.
TEST_F(ExportsTest, TheCallLogWritesEachCallAsTheContractShows) {
  UseScenario(R"({"world": {"account": {"logged_in": true},
                            "local": {"id_comp": "41", "devices": [{"id": "usb-7"}]}}})");
  ScopedVariant status, list;
  WN_IsOK();
  WN_GetStatus(status.get());
  WN_GetDevicesList(Text("41"), list.get());
  ListenForEvents();
  uint32_t id = WN_LockDeviceAsync(Text("41"), Text("usb-7"), 1, static_cast<int32_t>(0xFFFFFFFF));
  // Waiting for the drain first means TakeEvents has finished its loop, so both of its
  // WN_GetEvents calls are in the log before it is read.
  ASSERT_EQ((std::vector<Drain>{{CommandResultBatch(id, "OK")}}), WaitForDrains(1));
  EXPECT_EQ((std::vector<std::string>{
                R"(["WN_IsOK"])",
                R"(["WN_GetStatus"])",
                R"(["WN_GetDevicesList","41"])",
                R"(["WN_SetEventCallback"])",
                R"(["WN_EnableEventsQueue",1])",
                R"(["WN_LockDeviceAsync","41","usb-7",1,-1])",
                R"(["WN_GetEvents",-1])",
                R"(["WN_GetEvents",-1])",
            }),
            ReadLines(CallLog()));
}

// "pässwörd" is 8 characters but 10 bytes in UTF-8, so the log counts characters. The null proxy
// settings value is logged with no argument, leaving only -1.
TEST_F(ExportsTest, TheCallLogShowsOnlyThePasswordsLength) {
  WN_LoginComputerAsync(Text("user@example.com"), Text("pässwörd"), -1);
  WN_GetProxySettings(nullptr, -1);
  EXPECT_EQ((std::vector<std::string>{
                R"(["WN_LoginComputerAsync","user@example.com","<password: 8 characters>",-1])",
                R"(["WN_GetProxySettings",-1])"}),
            ReadLines(CallLog()));
}

// A call log that is a symbolic link, planted for another user's run, is
// not followed, nor is one written that is not a regular file (a FIFO would
// hold every call until a reader came; on Windows a device): one line says
// so, once, and the calls go on.
TEST_F(ExportsTest, TheCallLogIsOnlyARegularFile) {
  struct Case {
    std::string log;
    const char* problem;
  };
#ifdef _WIN32
  // Wine shows a symbolic link as the file it names, and Windows has no FIFOs.
  const Case cases[] = {
      {"NUL", "is not a regular file"},
      {"COM1", "is not a regular file"},
  };
#else
  // This file is the link's target; its text is checked after all cases to show the link was never
  // written through.
  WriteFile(dir_.File("victim"), "untouched\n");
  ASSERT_EQ(0, symlink(dir_.File("victim").c_str(), dir_.File("link.log").c_str()));
  ASSERT_EQ(0, mkfifo(dir_.File("fifo.log").c_str(), 0600));
  const Case cases[] = {
      {dir_.File("link.log"), "is a symbolic link"},
      {dir_.File("fifo.log"), "is not a regular file"},
  };
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // Each case resets the library, so it takes the new WIRENEST_CALL_LOG at its next call.
    ResetForTesting();
    environment_.Set("WIRENEST_CALL_LOG", c.log);
    testing::internal::CaptureStderr();
    ScopedVariant email;
    // Two calls are made, both succeed, and the captured stderr must hold exactly one line, so the
    // problem is reported once.
    EXPECT_EQ(1, WN_IsOK());
    EXPECT_EQ(1, WN_GetEmail(email.get()));
    EXPECT_EQ("wirenest stand-in: " + c.log + ": " + c.problem + "; calls are not logged\n",
              testing::internal::GetCapturedStderr());
  }
#ifndef _WIN32
  EXPECT_EQ("untouched\n", ReadFile(dir_.File("victim")));
#endif
}

// Each line must match in full, so any two writes mixed into one line would fail. 2 threads × 200
// calls gives 400 lines.
TEST_F(ExportsTest, CallsFromTwoThreadsKeepTheirLinesWhole) {
  auto calls = [] {
    for (int i = 0; i < 200; ++i) {
      ScopedVariant info;
      WN_GetComputerInfo(Text("a computer with a rather long name, to make the line long"),
                         info.get());
    }
  };
  std::thread first(calls), second(calls);
  first.join();
  second.join();
  std::vector<std::string> lines = ReadLines(CallLog());
  // Checked first so that a wrong count stops the test before up to 400 line failures are
  // reported.
  ASSERT_EQ(400u, lines.size());
  for (const std::string& line : lines)
    ASSERT_EQ(
        R"(["WN_GetComputerInfo","a computer with a rather long name, to make the line long"])",
        line);
}

TEST_F(ExportsTest, ABadScenarioFailsEveryCallAfterOneMessage) {
  const struct {
    const char* scenario;  // null: no file
    const char* problem;
  } cases[] = {
      {nullptr, "cannot be read"},
      {"{\"answers\": ", "invalid JSON"},
      {R"({"answers": {"is_ok": "yes"}})", "answers.is_ok must be"},
      {R"({"world": {"local": {"id_comp": "41", "devices": [{"id": "d", "locked": "no"}]}}})",
       "world.local.devices[0].locked must be a boolean"},
  };
  for (const auto& c : cases) {
    ResetForTesting();
    // Removed each round so the count of 12 below covers only this case's calls.
    remove(CallLog().c_str());
    UseScenario(c.scenario ? c.scenario : "");
    if (!c.scenario)
      environment_.Set("WIRENEST_SCENARIO", dir_.File("missing.json"));
    ScopedVariant out;
    testing::internal::CaptureStderr();
    // Only this first call is captured. The message must appear with it, and the later calls add
    // no line to the capture.
    EXPECT_EQ(0, WN_IsOK());
    std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(0, WN_GetStatus(out.get()));
    EXPECT_EQ(0, WN_GetEmail(out.get()));
    EXPECT_EQ(0, WN_GetComputerInfo(Text("local"), out.get()));
    // The list calls fail with -1 rather than 0, and the asynchronous calls fail with id 0.
    EXPECT_EQ(-1, WN_GetComputersList(Text("remote"), out.get()));
    EXPECT_EQ(-1, WN_GetDevicesList(Text("local"), out.get()));
    EXPECT_EQ(0, WN_SetDefaultConnectParameters(Text("{}")));
    EXPECT_EQ(0, WN_SetEventCallback(TakeEvents));
    EXPECT_EQ(0, WN_EnableEventsQueue(1));
    EXPECT_EQ(0, WN_GetEvents(-1, out.get()));
    EXPECT_EQ(0u, WN_LoginComputerAsync(Text("user@example.com"), Text("secret"), -1));
    EXPECT_EQ(0u, WN_DeleteInviteAsync(Text("inv-1"), -1));

    const std::string file = c.scenario ? dir_.File("scenario.json") : dir_.File("missing.json");
    EXPECT_EQ("wirenest stand-in: " + file + ": ", message.substr(0, file.size() + 21));
    EXPECT_NE(std::string::npos, message.find(c.problem)) << message;
    // The first newline is the last character, so the message is exactly one line.
    EXPECT_EQ(message.size() - 1, message.find('\n')) << message;
    // One line for each of the 12 calls above: failing calls are still logged.
    EXPECT_EQ(12u, ReadLines(CallLog()).size());
  }
}

// The state file is judged at the first call of any kind. Its fields are named under world, as the
// message shows, and the number 41 where a string belongs fails every later call.
TEST_F(ExportsTest, ABadStateFileFailsEveryCallAfterOneMessage) {
  WriteFile(StateFile(), R"({"local": {"id_comp": 41}})");
  testing::internal::CaptureStderr();
  ScopedVariant out;
  EXPECT_EQ(0, WN_GetLibVersion(out.get()));
  EXPECT_EQ("wirenest stand-in: " + StateFile() + ": world.local.id_comp must be a string\n",
            testing::internal::GetCapturedStderr());
  EXPECT_EQ(0u, WN_LockDeviceAsync(Text("41"), Text("usb-1-3"), 1, -1));
}

// Each scripted answer is returned as written: [0, "9.9"] is the return code and the text. The 7
// comes back even for input that is not JSON.
TEST_F(ExportsTest, ScriptedAnswersWinOverTheWorld) {
  UseScenario(R"({"answers": {"version": [0, "9.9"], "device_lists": {"41": [3, "odd"]},
                              "set_event_callback": 5, "enable_events_queue": 6,
                              "set_default_params": 7}})");
  ScopedVariant version, list, other, info;
  EXPECT_EQ(0, WN_GetLibVersion(version.get()));
  EXPECT_EQ("9.9", TextOf(version));
  EXPECT_EQ(3, WN_GetDevicesList(Text("41"), list.get()));
  EXPECT_EQ("odd", TextOf(list));
  // Only "41" has a scripted list. "local" gets -1 and an empty text here, not the scripted
  // answer.
  EXPECT_EQ(-1, WN_GetDevicesList(Text("local"), other.get()));
  EXPECT_EQ("", TextOf(other));
  EXPECT_EQ(0, WN_GetComputerInfo(Text("local"), info.get()));
  EXPECT_EQ(5, WN_SetEventCallback(TakeEvents));
  EXPECT_EQ(6, WN_EnableEventsQueue(1));
  EXPECT_EQ(7, WN_SetDefaultConnectParameters(Text("not json")));
}

// With no scenario, the demo world's local computer has id_comp 41, so "local" and "41" reach the
// same devices.
TEST_F(ExportsTest, TheDefaultAnswerCarriesTheEffectIntoTheStateFile) {
  ListenForEvents();
  uint32_t id = WN_LockDeviceAsync(Text("local"), Text("usb-1-3"), 1, -1);
  EXPECT_NE(0u, id);
  ASSERT_EQ((std::vector<Drain>{{CommandResultBatch(id, "OK")}}), WaitForDrains(1));
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":true"));
#ifndef _WIN32
  EXPECT_EQ(0600u, FileMode(StateFile()));
#endif

  // The reset drops what the library held, so the locked device is read back from the state file.
  // g_drains is not cleared, so the next drain is the second.
  ResetForTesting();
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":true"));
  ListenForEvents();
  uint32_t next = WN_LockDeviceAsync(Text("41"), Text("no-such-device"), 1, -1);
  ASSERT_EQ(2u, WaitForDrains(2).size());
  // WaitForDrains(2) has already returned once, so this call returns at once with the same two
  // drains.
  EXPECT_EQ((Drain{CommandResultBatch(next, "device_not_found")}), WaitForDrains(2)[1]);
}

// While another process holds the state, the request returns its id and
// queries answer; the change and its answer wait for the lock.
TEST_F(ExportsTest, ARequestReturnsBeforeTheStateIsFree) {
  ListenForEvents();
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":false"));
  // The library's lock is the state file's name with ".lock" added.
  LockHolder holder(StateFile() + ".lock");
  ASSERT_TRUE(holder.held());
  uint32_t id = WN_LockDeviceAsync(Text("41"), Text("usb-1-3"), 1, -1);
  EXPECT_NE(0u, id);
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":false"));
  // Nothing is answered while the lock is held; the id came back at once, and queries still see
  // the old world.
  EXPECT_EQ(0u, DrainCount());
  holder.Release();
  // Release lets the waiting change go through; its answer then arrives within kAnswerPatience.
  EXPECT_EQ((std::vector<Drain>{{CommandResultBatch(id, "OK")}}), WaitForDrains(1));
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":true"));
}

// A state file of an older version keeps the password's digest in the
// self-made form: the password still logs in, and the file then keeps the
// current form.
TEST_F(ExportsTest, AnOldPasswordDigestLogsInAndIsReplaced) {
  WriteFile(StateFile(), R"({"account": {"email": "user@example.com", "logged_in": false,
                                         "password_salt": "5eed0ff1ce5eed01",
                                         "password_hash": "1c2224d40891bd1cf83f1df794752ff5"},
                             "local": {"id_comp": "41"}})");
  ListenForEvents();
  // "Secret" differs from "secret" only in case, and fails. A failed login leaves the old digest
  // as it was.
  uint32_t wrong = WN_LoginComputerAsync(Text("user@example.com"), Text("Secret"), -1);
  ASSERT_EQ((std::vector<Drain>{{CommandResultBatch(wrong, "wrong_credentials")}}),
            WaitForDrains(1));
  EXPECT_EQ("1c2224d40891bd1cf83f1df794752ff5",
            ParseJson(ReadFile(StateFile()))["account"]["password_hash"].asString());
  uint32_t right = WN_LoginComputerAsync(Text("user@example.com"), Text("secret"), -1);
  // The right password logs in and rewrites the account with password_kdf and a new digest.
  ASSERT_EQ((Drain{CommandResultBatch(right, "OK")}), WaitForDrains(2).at(1));
  Json::Value account = ParseJson(ReadFile(StateFile()))["account"];
  EXPECT_TRUE(account["logged_in"].asBool());
  EXPECT_EQ("pbkdf2-hmac-sha256", account["password_kdf"].asString());
  EXPECT_NE("1c2224d40891bd1cf83f1df794752ff5", account["password_hash"].asString());

  // After the reset the rewritten digest is read from the file. Logout comes first so that the
  // login checks the password again. Drains 0 and 1 remain, so these answers are 2 and 3.
  ResetForTesting();
  ListenForEvents();
  uint32_t logout = WN_LogoutComputerAsync(Text("local"), -1);
  uint32_t again = WN_LoginComputerAsync(Text("user@example.com"), Text("secret"), -1);
  std::vector<Drain> drains = WaitForDrains(4);
  ASSERT_EQ(4u, drains.size());
  EXPECT_EQ((Drain{CommandResultBatch(logout, "OK")}), drains[2]);
  EXPECT_EQ((Drain{CommandResultBatch(again, "OK")}), drains[3]);
}

// Work that runs out of memory is answered at once, after the scripted
// batches, with "out_of_memory", and changes nothing.
TEST_F(ExportsTest, WorkThatRunsOutOfMemoryIsAnsweredAtOnceAndChangesNothing) {
  UseScenario(R"({"world": {"account": {"logged_in": true},
                            "local": {"id_comp": "41", "devices": [{"id": "usb-7"}]}},
                  "answers": {"requests": {"WN_LockDeviceAsync":
                                              {"batches": ["[{\"event\":\"note\"}]"]}}}})");
  ListenForEvents();
  // The work changes the world and then throws bad_alloc. The scripted batch still comes first, in
  // the same drain as the out_of_memory result.
  uint32_t id = StartRequest(Call("WN_LockDeviceAsync"), [](World* world) -> std::string {
    world->local->devices[0].locked = true;
    throw std::bad_alloc();
  });
  ASSERT_NE(0u, id);
  EXPECT_EQ(
      (std::vector<Drain>{{"[{\"event\":\"note\"}]", CommandResultBatch(id, "out_of_memory")}}),
      WaitForDrains(1));
  // The change made before the throw is not saved, nor kept in memory, as the unlocked device
  // shows.
  EXPECT_FALSE(FileExists(StateFile()));
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-7").find("\"locked\":false"));
}

// Without key derivations the demo world's first save, which would hash its
// password, is refused after one line and writes nothing; a login is
// refused as unchecked and changes nothing.
TEST_F(ExportsTest, WithoutKeyDerivationsThePasswordIsNeitherLostNorJudged) {
  ListenForEvents();
  testing::internal::CaptureStderr();
  {
    // Only inside this scope do key derivations fail. The lock's save, which must hash the demo
    // password, is refused with state_not_saved and one line on stderr.
    FailingKeyDerivationsForTesting failing;
    uint32_t lock = WN_LockDeviceAsync(Text("41"), Text("usb-1-3"), 1, -1);
    EXPECT_EQ((std::vector<Drain>{{CommandResultBatch(lock, "state_not_saved")}}),
              WaitForDrains(1));
  }
  EXPECT_EQ("wirenest stand-in: " + StateFile() +
                ": the account's password cannot be hashed; the change is refused\n",
            testing::internal::GetCapturedStderr());
  EXPECT_FALSE(FileExists(StateFile()));

  ResetForTesting();
  ListenForEvents();
  // Derivations work again, so logout saves the world with a hashed password. Drain 0 is still
  // kept, so its answer is drain 1.
  uint32_t logout = WN_LogoutComputerAsync(Text("local"), -1);
  ASSERT_EQ((Drain{CommandResultBatch(logout, "OK")}), WaitForDrains(2).at(1));
  const std::string world = ReadFile(StateFile());
  // From here to the test's end, a login cannot check the password; it is answered
  // password_not_checked, and the file stays byte for byte as it was.
  FailingKeyDerivationsForTesting failing;
  uint32_t login = WN_LoginComputerAsync(Text("user@example.com"), Text("secret"), -1);
  EXPECT_EQ((Drain{CommandResultBatch(login, "password_not_checked")}), WaitForDrains(3).at(2));
  EXPECT_EQ(world, ReadFile(StateFile()));
}

TEST_F(ExportsTest, TheDemoWorldLivesInTheDefaultStateFile) {
  environment_.Unset("WIRENEST_STATE");
  // Returning 1 shows the save worked. The default file is wirenest/standin-world.json inside the
  // first place variable's folder.
  EXPECT_EQ(1, WN_SetDefaultConnectParameters(Text(R"({"compress":"no"})")));
  const std::string path = dir_.File("xdg/wirenest/standin-world.json");
#ifdef _WIN32
  EXPECT_TRUE(FileExists(path));
#else
  EXPECT_EQ(0600u, FileMode(path));
  EXPECT_EQ(0700u, FileMode(dir_.File("xdg/wirenest")));
#endif
  // The demo password, which logs in as "secret", is not stored as plain text.
  EXPECT_EQ(std::string::npos, ReadFile(path).find("secret"));
}

// No folder for the state, or a relative one, which would put it wherever
// the program happens to run: changes are refused, after one message that
// says which (the line of none set is what scripts know).
TEST_F(ExportsTest, WithNoPlaceForTheStateChangesAreRefusedAfterOneMessage) {
  environment_.Unset("WIRENEST_STATE");
  const struct {
    std::vector<const char*> places;  // of kStatePlaceVariables; null: unset
    const char* why;
  } cases[] = {
#ifdef _WIN32
      {{nullptr}, "neither WIRENEST_STATE nor LOCALAPPDATA is set"},
      {{"relhome"}, "WIRENEST_STATE is not set and LOCALAPPDATA is not a full path"},
      {{"C:relhome"}, "WIRENEST_STATE is not set and LOCALAPPDATA is not a full path"},
#else
      {{nullptr, nullptr}, "neither WIRENEST_STATE, XDG_STATE_HOME nor HOME is set"},
      {{nullptr, "relhome"},
       "WIRENEST_STATE and XDG_STATE_HOME are not set and HOME is not a full path"},
      {{"relstate", nullptr},
       "WIRENEST_STATE and HOME are not set and XDG_STATE_HOME is not a full path"},
      {{"relstate", "relhome"},
       "WIRENEST_STATE is not set and neither XDG_STATE_HOME nor HOME is a full path"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ResetForTesting();
    {
      // Each case expects exactly two drains starting at index 0.
      std::lock_guard<std::mutex> lock(g_drains.mutex);
      g_drains.taken.clear();
    }
    for (size_t i = 0; i < std::size(kStatePlaceVariables); ++i) {
      if (c.places[i])
        environment_.Set(kStatePlaceVariables[i], c.places[i]);
      else
        environment_.Unset(kStatePlaceVariables[i]);
    }
    ListenForEvents();
    testing::internal::CaptureStderr();
    // With no place to save, setting parameters returns 0.
    EXPECT_EQ(0, WN_SetDefaultConnectParameters(Text(R"({"compress":"no"})")));
    uint32_t lock = WN_LockDeviceAsync(Text("41"), Text("usb-1-3"), 1, -1);
    // A request that changes nothing is still answered from the world: device_not_found, not
    // state_not_saved.
    uint32_t missing = WN_LockDeviceAsync(Text("41"), Text("no-such-device"), 1, -1);
    EXPECT_EQ((std::vector<Drain>{{CommandResultBatch(lock, "state_not_saved")},
                                  {CommandResultBatch(missing, "device_not_found")}}),
              WaitForDrains(2));
    // Three refused changes give one message, and none of the relative folders is made in the
    // working directory.
    EXPECT_EQ(std::string("wirenest stand-in: no state file: ") + c.why + "; changes are refused\n",
              testing::internal::GetCapturedStderr());
    EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-1-3").find("\"locked\":false"));
  }
  EXPECT_FALSE(FileExists("relhome"));
  EXPECT_FALSE(FileExists("relstate"));
}

// The first place variable still points into dir_, yet a scenario's world is kept only in memory:
// after the reset it is read again from the scenario, unlocked.
TEST_F(ExportsTest, AScenarioWorldLivesForOneRunWithoutAStateFile) {
  environment_.Unset("WIRENEST_STATE");
  UseScenario(R"({"world": {"account": {"logged_in": true},
                            "local": {"id_comp": "41", "devices": [{"id": "usb-7"}]}}})");
  ListenForEvents();
  WN_LockDeviceAsync(Text("41"), Text("usb-7"), 1, -1);
  WaitForDrains(1);
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-7").find("\"locked\":true"));
  ResetForTesting();
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-7").find("\"locked\":false"));
  EXPECT_FALSE(FileExists(dir_.File("xdg/wirenest/standin-world.json")));
}

// Answers are delivered in request order: the lock's answer, held back by delay_ms 40, still comes
// before the others. An answer object becomes a one-element array batch. Each inner list of drains
// is one callback, and an answer of null or an id of 0 sends nothing.
TEST_F(ExportsTest, ScriptedRequestsAreDeliveredAsWrittenAndInOrder) {
  UseScenario(R"({"answers": {"requests": {
      "WN_LockDeviceAsync": {"id": 5, "batches": ["[{\"event\":\"note\"}]"], "delay_ms": 40},
      "WN_AcceptInviteAsync": {"drains": [["x"], ["y", "z"]]},
      "WN_DeleteInviteAsync": {"answer": {"event": "command_result", "id_cmd": 77}},
      "WN_MakeInviteAsync": {"answer": null},
      "WN_LogoutComputerAsync": {"id": 0}}}})");
  ListenForEvents();
  Clock::time_point start = Clock::now();
  EXPECT_EQ(5u, WN_LockDeviceAsync(Text("41"), Text("usb-7"), 1, -1));
  uint32_t accept = WN_AcceptInviteAsync(Text("inv-1"), -1);
  uint32_t deleted = WN_DeleteInviteAsync(Text("inv-1"), -1);
  uint32_t make = WN_MakeInviteAsync(Text("41"), Text("usb-7"), Text("a@b.c"), -1);
  EXPECT_EQ(0u, WN_LogoutComputerAsync(Text("local"), -1));
  // Unscripted ids here are 1, 2 and 3 in call order, whatever the scripted 5.
  EXPECT_EQ(1u, accept);
  EXPECT_EQ(2u, deleted);
  EXPECT_EQ(3u, make);
  std::vector<Drain> drains = WaitForDrains(4);
  EXPECT_EQ((std::vector<Drain>{{"[{\"event\":\"note\"}]", CommandResultBatch(5, "not_logged_in")},
                                {"x"},
                                {"y", "z"},
                                {"[{\"event\":\"command_result\",\"id_cmd\":77}]"}}),
            drains);
  EXPECT_GE(g_drains.times.at(0) - start, milliseconds(40));
  // After 20 ms more, still 4 drains: nothing further comes for the null answer or for id 0.
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(4u, DrainCount());
}

// The world is logged in and has the device, yet the scripted answer stands in for the lock, so
// the device stays unlocked.
TEST_F(ExportsTest, AScriptedAnswerReplacesTheEffect) {
  UseScenario(R"({"world": {"account": {"logged_in": true},
                            "local": {"id_comp": "41", "devices": [{"id": "usb-7"}]}},
                  "answers": {"requests": {"WN_LockDeviceAsync": {"answer": {"event": "x"}}}}})");
  ListenForEvents();
  WN_LockDeviceAsync(Text("41"), Text("usb-7"), 1, -1);
  WaitForDrains(1);
  EXPECT_NE(std::string::npos, DeviceInfo("41", "usb-7").find("\"locked\":false"));
}

TEST_F(ExportsTest, AnswersWaitForTheCallbackAndTheQueue) {
  UseScenario(R"({"answers": {"early_drains": [["e1"], ["e2", "e3"]],
                              "requests": {"WN_LockDeviceAsync": {"answer": {"n": 1}}}}})");
  // The lock is asked before either setting. With only the callback set, nothing comes; once the
  // queue is on, the held answer comes first, then each early drain as its own callback.
  WN_LockDeviceAsync(Text("41"), Text("usb-7"), 1, -1);
  EXPECT_EQ(1, WN_SetEventCallback(TakeEvents));
  std::this_thread::sleep_for(milliseconds(20));
  EXPECT_EQ(0u, DrainCount());
  EXPECT_EQ(1, WN_EnableEventsQueue(1));
  EXPECT_EQ((std::vector<Drain>{{"[{\"n\":1}]"}, {"e1"}, {"e2", "e3"}}), WaitForDrains(3));
}

// Each child forks without exec (a program under a user-mode emulator cannot
// start itself again) and makes the library, and its threads, afresh: the
// fixture left none behind.
TEST_F(ExportsTest, TheProcessExitsWhileACallbackRunsOrAnAnswerWaits) {
  // The fast style forks without exec.
  GTEST_FLAG_SET(death_test_style, "fast");
  UseScenario(R"({"answers": {"requests": {"WN_AcceptInviteAsync": {"delay_ms": 60000}}}})");
  // The 100 ms slow callback is still running when exit(3) comes.
  EXPECT_EXIT(
      {
        WN_SetEventCallback(TakeEventsSlowly);
        WN_EnableEventsQueue(1);
        WN_DeleteInviteAsync(Text("inv-1"), -1);
        std::this_thread::sleep_for(milliseconds(20));
        exit(3);
      },
      testing::ExitedWithCode(3), "");
  // The 60-second scripted delay is still pending when exit(4) comes.
  EXPECT_EXIT(
      {
        ListenForEvents();
        WN_AcceptInviteAsync(Text("inv-1"), -1);
        exit(4);
      },
      testing::ExitedWithCode(4), "");
  // A second open of the lock file is another holder, even in this process.
  EXPECT_EXIT(
      {
#ifdef _WIN32
        LockHolder holder(StateFile() + ".lock");
        if (!holder.held())
          exit(1);
#else
        int lock = open((StateFile() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock < 0 || flock(lock, LOCK_EX) != 0)
          exit(1);
#endif
        ListenForEvents();
        WN_LockDeviceAsync(Text("41"), Text("usb-1-3"), 1, -1);
        std::this_thread::sleep_for(milliseconds(20));
        exit(5);
      },
      testing::ExitedWithCode(5), "");
}

// The empty VARIANT is VT_EMPTY and gets -1, while the number 41 is taken as an id and answered
// with 5. Null out pointers make the calls fail instead of writing, yet an asynchronous call with
// an empty value still gets a nonzero id.
TEST_F(ExportsTest, OddInputsAndOutValuesAreSurvived) {
  VARIANT empty, number;
  VariantInit(&empty);
  VariantInit(&number);
  number.vt = VT_I4;
  number.lVal = 41;
  ScopedVariant list, none;
  EXPECT_EQ(-1, WN_GetDevicesList(empty, none.get()));
  EXPECT_EQ(5, WN_GetDevicesList(number, list.get()));
  EXPECT_EQ(0, WN_GetStatus(nullptr));
  EXPECT_EQ(-1, WN_GetComputersList(Text("remote"), nullptr));
  EXPECT_EQ(0, WN_GetEvents(-1, nullptr));
  EXPECT_EQ(0, WN_SetDefaultConnectParameters(empty));
  EXPECT_NE(0u, WN_SetProxySettingsAsync(empty, -1));
}

}  // namespace
}  // namespace standin

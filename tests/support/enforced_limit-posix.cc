#include "tests/support/enforced_limit.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace {

// How the child of a probe ends.
enum Outcome { kRefused = 0, kNotSet = 1, kGranted = 2 };

const rlim_t kAddressSpaceLimit = 16 << 20;

Outcome Granted(bool granted) { return granted ? kGranted : kRefused; }

// The steps below run in the forked child under the limit: only
// async-signal-safe calls, as the test process may have threads.

// Address space alone: memory to write would be charged elsewhere too.
Outcome MapBeyond(const char*) {
  const size_t size = 4 * kAddressSpaceLimit;
  void* block = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (block == MAP_FAILED)
    return kRefused;
  munmap(block, size);
  return kGranted;
}

// SIGXFSZ ignored, so that the write fails instead of ending the child.
Outcome WriteBeyond(const char* file) {
  const int fd = open(file, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  const char bytes[2] = {};
  if (fd < 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR)
    return kNotSet;
  return Granted(write(fd, bytes, sizeof bytes) == sizeof bytes);
}

Outcome StartProcessBeyond(const char*) {
  if (geteuid() == 0) {
    // Above the black-box tests' users (3000000 and the test's process id).
    const uid_t user = static_cast<uid_t>(10000000 + getpid());
    if (setgroups(0, nullptr) != 0 || setgid(user) != 0 || setuid(user) != 0)
      return kNotSet;
  }
  const pid_t pid = fork();
  if (pid == 0)
    _exit(0);
  if (pid < 0)
    return kRefused;
  waitpid(pid, nullptr, 0);
  return kGranted;
}

const struct Probe {
  int resource;
  const char* name;
  rlim_t limit;
  Outcome (*go_beyond)(const char* file);
} kProbes[] = {
    {RLIMIT_AS, "RLIMIT_AS", kAddressSpaceLimit, MapBeyond},
    {RLIMIT_FSIZE, "RLIMIT_FSIZE", 1, WriteBeyond},
    {RLIMIT_NPROC, "RLIMIT_NPROC", 1, StartProcessBeyond},
};

}  // namespace

std::string UnenforcedLimit(int resource) {
  for (const Probe& probe : kProbes) {
    if (probe.resource != resource)
      continue;
    TempDir dir;
    const std::string file = dir.File("probe");
    const int outcome = RunInChild([&] {
      const rlimit limit = {probe.limit, probe.limit};
      return setrlimit(probe.resource, &limit) == 0 ? probe.go_beyond(file.c_str()) : kNotSet;
    });
    const std::string name = probe.name;
    if (outcome == kRefused)
      return "";
    if (outcome == kGranted)
      return "this system accepts " + name +
             " but does not enforce it, as a user-mode emulator may not";
    return "a process here cannot set " + name + " and try to go beyond it";
  }
  return "no probe for resource " + std::to_string(resource);
}

#include "wirenest/standin/state_file.h"

#include <stdlib.h>

namespace standin {

namespace {

// Why there is no state file when neither variable is a full path, by which
// of them are set: a relative one would put it wherever the run started.
const struct {
  bool state_home_set;
  bool home_set;
  const char* why;
} kNoPlace[] = {
    {false, false, "neither WIRENEST_STATE, XDG_STATE_HOME nor HOME is set"},
    {false, true, "WIRENEST_STATE and XDG_STATE_HOME are not set and HOME is not a full path"},
    {true, false, "WIRENEST_STATE and HOME are not set and XDG_STATE_HOME is not a full path"},
    {true, true, "WIRENEST_STATE is not set and neither XDG_STATE_HOME nor HOME is a full path"},
};

bool IsSet(const char* value) { return value && value[0]; }

}  // namespace

std::string DefaultStatePath(std::string* why_none) {
  const char* state_home = getenv("XDG_STATE_HOME");
  const char* home = getenv("HOME");
  if (IsSet(state_home) && state_home[0] == '/')
    return std::string(state_home) + "/wirenest/standin-world.json";
  if (IsSet(home) && home[0] == '/')
    return std::string(home) + "/.local/state/wirenest/standin-world.json";
  for (const auto& no_place : kNoPlace)
    if (no_place.state_home_set == IsSet(state_home) && no_place.home_set == IsSet(home))
      *why_none = no_place.why;
  return std::string();
}

}  // namespace standin

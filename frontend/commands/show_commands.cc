/*
 * Parses the show-local, show-remote and show-invite command lines into ShowFlags and passes them
 * to ShowComputers. Each argument must be one of the whole-word options in kShowOptions, looked up
 * under the listing's kind. A match writes its value into its flag through a member pointer.
 */
#include "frontend/commands/show_commands.h"

#include "frontend/reports/computer_listings.h"
#include "platform/console_output.h"

namespace {

struct ShowFlags {
  bool devices = true;
  bool verbose = false;
  bool invites = true;
  bool online = false;
  bool offline = false;
};

// The whole-word options; `refused_by` names the one kind that lacks it.
struct ShowOption {
  const char* word;
  const char* refused_by;
  bool ShowFlags::*flag;
  bool value;
};

const ShowOption kShowOptions[] = {
    {"--no-devices", nullptr, &ShowFlags::devices, false},
    {"--verbose", nullptr, &ShowFlags::verbose, true},
    {"--online", "local", &ShowFlags::online, true},
    {"--offline", "local", &ShowFlags::offline, true},
    {"--no-invites", "other", &ShowFlags::invites, false},
    {nullptr, nullptr, nullptr, false},
};

const ShowOption* FindShowOption(const std::string& kind, const std::string& word) {
  for (const ShowOption* option = kShowOptions; option->word; ++option) {
    // An option whose refused_by equals the kind is passed over, so "--online" under show-local is
    // reported as an unknown option.
    if (word == option->word && !(option->refused_by && kind == option->refused_by))
      return option;
  }
  return nullptr;
}

// Scans the whole-word options of the listing of `kind` ("local", "remote"
// or "other") and lists; returns the exit code.
int OnShowComputers(const std::string& kind, ArgumentList& arguments) {
  ShowFlags flags;
  for (const std::string& argument : arguments) {
    if (argument.compare(0, 2, "--") != 0) {
      PrintLine("ERROR: extra arguments detected.");
      return 1;
    }
    const ShowOption* option = FindShowOption(kind, argument);
    if (!option) {
      PrintLine("ERROR: unknown option " + argument);
      return 1;
    }
    // Repeating an option is harmless, because it writes the same value again.
    flags.*option->flag = option->value;
  }
  // Neither "--online" nor "--offline" means both, and giving both is the same as giving neither.
  if (!flags.online && !flags.offline)
    flags.online = flags.offline = true;
  return ShowComputers(kind, flags.devices, flags.verbose, flags.invites, flags.online,
                       flags.offline);
}

}  // namespace

int OnShowLocal(ArgumentList& arguments) { return OnShowComputers("local", arguments); }
int OnShowRemote(ArgumentList& arguments) { return OnShowComputers("remote", arguments); }
int OnShowInvite(ArgumentList& arguments) { return OnShowComputers("other", arguments); }

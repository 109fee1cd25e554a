// The listings of the account's computers and their devices: the dispatcher
// of the show commands and the local and remote reports.
#ifndef WNCTL_FRONTEND_REPORTS_COMPUTER_LISTINGS_H_
#define WNCTL_FRONTEND_REPORTS_COMPUTER_LISTINGS_H_

#include <string>

// `kind` is "local", "remote" or "other". Returns the exit code.
int ShowComputers(const std::string& kind, bool devices, bool verbose, bool invites, bool online,
                  bool offline);

#endif  // WNCTL_FRONTEND_REPORTS_COMPUTER_LISTINGS_H_

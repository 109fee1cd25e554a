// The handlers of show-local, show-remote and show-invite.
#ifndef WNCTL_FRONTEND_COMMANDS_SHOW_COMMANDS_H_
#define WNCTL_FRONTEND_COMMANDS_SHOW_COMMANDS_H_

#include <string>

#include "cmdline/command_line_base.h"

int OnShowLocal(ArgumentList& arguments);
int OnShowRemote(ArgumentList& arguments);
int OnShowInvite(ArgumentList& arguments);

#endif  // WNCTL_FRONTEND_COMMANDS_SHOW_COMMANDS_H_

/*
 * Handles the login command: one word, the email, is taken, options and extra words are refused
 * with the help block, and LoginComputer's result is the exit code.
 */
#include "frontend/commands/command_line_zirodo.h"
#include "frontend/library/login.h"
#include "platform/console_output.h"

int CCommandLineZirOdo::OnLogin(ArgumentList& arguments) {
  std::string email;
  bool have_email = false;
  for (const std::string& word : arguments) {
    if (word.compare(0, 2, "--") == 0) {
      PrintLine("ERROR: unknown option " + word);
      PrintHelpFor("login");
      return 1;
    }
    if (have_email) {
      PrintLine("ERROR: extra arguments detected.");
      PrintHelpFor("login");
      return 1;
    }
    email = word;
    have_email = true;
  }
  // Reached with no arguments, or with a single empty word.
  if (email.empty()) {
    PrintLine("ERROR: expected at least 1 argument.");
    PrintHelpFor("login");
    return 1;
  }
  return LoginComputer(email);
}

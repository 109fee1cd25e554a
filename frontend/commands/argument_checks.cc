// The count check shared by the fixed-count commands, whose operations live
// with their subjects.
#include "frontend/commands/command_line_zirodo.h"
#include "platform/console_output.h"

int CCommandLineZirOdo::RunFixedCount(const HandlerRow& row, ArgumentList& arguments) {
  if (arguments.size() != row.fixed.count) {
    PrintLine(row.fixed.error);
    PrintHelpFor(row.name);
    return 1;
  }
  return row.fixed.operation(arguments);
}

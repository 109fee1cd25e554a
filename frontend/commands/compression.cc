/*
 * Reads the options of the connection commands through COptionParser over a table the caller
 * chooses. It checks the count of positional arguments and the compression value, then folds the
 * options into a ConnectionChoice.
 */
#include "frontend/commands/compression.h"

#include "platform/console_output.h"

namespace {

// The last "--compression" value counts; of the two reconnect options the
// one given last wins.
ConnectionChoice ReadConnectionChoice(const OptionValueList& options) {
  ConnectionChoice choice;
  for (const auto& option : options) {
    if (option.first == "--compression")
      choice.compression = option.second;
    else if (option.first == "--auto-reconnect")
      choice.reconnect = kReconnectOn;
    else if (option.first == "--no-auto-reconnect")
      choice.reconnect = kReconnectOff;
  }
  return choice;
}

// Empty, "bestspeed", "bestsize" or "no", exactly.
bool IsValidCompression(const std::string& compression) {
  return compression.empty() || compression == "bestspeed" || compression == "bestsize" ||
         compression == "no";
}

}  // namespace

// Both tables end with a null entry.
const OptionSpec kConnectionOptionTable[] = {
    {"--compression", true},
    {"--auto-reconnect", false},
    {"--no-auto-reconnect", false},
    {nullptr, false},
};

const OptionSpec kChangeConnectionOptionTable[] = {
    {"--compression", true},
    {nullptr, false},
};

bool ReadConnectionArguments(const OptionSpec* table, const ArgumentList& arguments,
                             size_t expected, const char* count_error,
                             ConnectionArguments* result) {
  COptionParser parser(table);
  if (!parser.Parse(arguments))
    return false;
  result->positional = parser.GetArguments();
  // The count is checked before the options are read, so a wrong count is reported even when the
  // compression is also wrong.
  if (result->positional.size() != expected) {
    PrintLine(count_error);
    return false;
  }
  // Without either reconnect option, reconnect stays kReconnectUnset.
  result->choice = ReadConnectionChoice(parser.GetOptions());
  // A value outside the four accepted ones is refused here and never reaches a parameters
  // document.
  if (!IsValidCompression(result->choice.compression)) {
    PrintLine("ERROR: wrong compression value.");
    return false;
  }
  return true;
}

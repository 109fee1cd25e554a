// A word typed on the console (or given on standard input).
#ifndef WNCTL_PLATFORM_CONSOLE_INPUT_H_
#define WNCTL_PLATFORM_CONSOLE_INPUT_H_

#include <memory>
#include <string>

// One word from standard input, as `std::cin >> word` takes it: white space
// before it is skipped, and it ends at white space or the end of the input;
// empty when there is none. The one white-space byte after it is used up,
// the rest is left to whoever reads standard input next.
std::string ReadInputWord();

// The system's part: standard input, byte by byte.
class InputBytes {
 public:
  virtual ~InputBytes() = default;
  // The next byte; false at the end of the input (on Windows also at a
  // Ctrl+Z, as in the C run-time's text mode) or on an error. Nothing past
  // the last byte taken is used up once this object is gone. A read broken
  // off by a signal handler or a Ctrl+C goes on.
  virtual bool Next(char* c) = 0;
};
std::unique_ptr<InputBytes> OpenStandardInput();

#endif  // WNCTL_PLATFORM_CONSOLE_INPUT_H_

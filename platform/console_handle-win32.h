// Whether a Windows handle is a console, which takes UTF-16 characters,
// rather than a file or a pipe, which take bytes.
#ifndef WNCTL_PLATFORM_CONSOLE_HANDLE_WIN32_H_
#define WNCTL_PLATFORM_CONSOLE_HANDLE_WIN32_H_

#include <windows.h>

// A character device that answers to the console calls: a NUL device is a
// character device too, but no console.
bool IsConsole(HANDLE handle);

#endif  // WNCTL_PLATFORM_CONSOLE_HANDLE_WIN32_H_

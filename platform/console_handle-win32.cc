/*
 * A handle counts as a console only if it is a character device that GetConsoleMode accepts.
 */
#include "platform/console_handle-win32.h"

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

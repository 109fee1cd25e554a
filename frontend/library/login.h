#ifndef WNCTL_FRONTEND_LIBRARY_LOGIN_H_
#define WNCTL_FRONTEND_LIBRARY_LOGIN_H_

#include <string>

// Logs the computer in, prompting for the password; returns the exit code.
int LoginComputer(const std::string& email);

#endif  // WNCTL_FRONTEND_LIBRARY_LOGIN_H_

// Changing connection parameters: those of an established connection, and
// the library's defaults for new ones.
#ifndef WNCTL_FRONTEND_LIBRARY_CHANGE_PARAMETERS_RUNNER_H_
#define WNCTL_FRONTEND_LIBRARY_CHANGE_PARAMETERS_RUNNER_H_

#include <stdint.h>

#include <string>

#include <json/value.h>

// Refuses a device that is not connected; returns the exit code.
int RunChangeExistingConnectionParametersCommand(const std::string& id_device,
                                                 const Json::Value& change);

// `compression` empty, "bestspeed", "bestsize" or "no"; `reconnect` -1, 0
// or 1. One synchronous call, no state gate; returns the exit code.
int ChangeDefaultConnectParameters(const std::string& compression, int32_t reconnect);

#endif  // WNCTL_FRONTEND_LIBRARY_CHANGE_PARAMETERS_RUNNER_H_

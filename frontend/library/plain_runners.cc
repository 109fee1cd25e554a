/*
 * Commands that each send one request to the library, about a computer or about one of its
 * devices, with the request wrapped in a lambda. Computer commands go through RunComputerRequest.
 * Device commands go through RunDeviceRequest, which first turns the ID_DEVICE into a computer id
 * and a device id. Both runners then prepare the event channel and pass the request to
 * SendAndCheckAnswer with kCommandWaitMs and the shared plain messages. Extra arguments such as a
 * name or a description are converted before the runner is called, and they live until it returns,
 * since the lambdas capture them by reference.
 */
#include "frontend/library/plain_runners.h"

#include <functional>

#include "frontend/convert/library_value.h"
#include "frontend/library/command_runner.h"
#include "frontend/library/service_state.h"
#include "wirenestdk.h"

namespace {

typedef std::function<WN_CommandId(const VARIANT& id_comp)> ComputerRequest;
typedef std::function<WN_CommandId(const VARIANT& id_comp, const VARIANT& device)> DeviceRequest;

// The logged-in gate, the event channel, then the request on the computer
// named as typed, its wait and its answer checked.
int RunComputerRequest(const std::string& id_comp, const ComputerRequest& request) {
  // Short-circuit order: the event channel is prepared only after the gate has passed, and either
  // failure returns exit code 1 without sending anything.
  if (!PassLoggedInGate() || !PrepareEventChannel())
    return 1;
  ScopedVariant comp_value(id_comp);
  // The lambda captures comp_value by reference, so the value stays valid for the whole
  // SendAndCheckAnswer call because it is a local of this frame.
  return SendAndCheckAnswer([&] { return request(comp_value.get()); }, kCommandWaitMs,
                            kPlainRunnerMessages);
}

// The logged-in gate and the device that ID_DEVICE names, the event channel,
// then the request on that device, its wait and its answer checked.
int RunDeviceRequest(const std::string& id_device, const DeviceRequest& request) {
  std::string id_comp, device_id;
  // Nothing is sent unless the gate passes and the device is found, which also fills both ids.
  if (!PassGateAndResolveDevice(id_device, &id_comp, &device_id) || !PrepareEventChannel())
    return 1;
  ScopedVariant comp_value(id_comp);
  ScopedVariant device_value(device_id);
  return SendAndCheckAnswer([&] { return request(comp_value.get(), device_value.get()); },
                            kCommandWaitMs, kPlainRunnerMessages);
}

}  // namespace

int RunSetComputerNameCommand(const std::string& id_comp, const std::string& name) {
  ScopedVariant name_value(name);
  return RunComputerRequest(id_comp, [&](const VARIANT& comp) {
    return WN_SetComputerNameAsync(comp, name_value.get(), kUnusedRequestInt);
  });
}

int RunLogoutComputerCommand(const std::string& id_comp) {
  return RunComputerRequest(
      id_comp, [](const VARIANT& comp) { return WN_LogoutComputerAsync(comp, kUnusedRequestInt); });
}

int RunSetDeviceDescriptionCommand(const std::string& id_device, const std::string& description) {
  ScopedVariant description_value(description);
  return RunDeviceRequest(id_device, [&](const VARIANT& comp, const VARIANT& device) {
    return WN_SetDeviceDescriptionAsync(comp, device, description_value.get(), kUnusedRequestInt);
  });
}

int RunLockDeviceCommand(const std::string& id_device, bool lock) {
  // lock is captured by value and sent as 1 or 0.
  return RunDeviceRequest(id_device, [lock](const VARIANT& comp, const VARIANT& device) {
    return WN_LockDeviceAsync(comp, device, lock ? 1 : 0, kUnusedRequestInt);
  });
}

int RunDisconnectDeviceCommand(const std::string& id_device) {
  return RunDeviceRequest(id_device, [](const VARIANT& comp, const VARIANT& device) {
    return WN_DisconnectDeviceAsync(comp, device, kUnusedRequestInt);
  });
}

int RunSetComportNameCommand(const std::string& id_device, const std::string& name) {
  ScopedVariant name_value(name);
  return RunDeviceRequest(id_device, [&](const VARIANT& comp, const VARIANT& device) {
    return WN_SetComportNameAsync(comp, device, name_value.get(), kUnusedRequestInt);
  });
}

int RunForgetConnectionCommand(const std::string& id_device) {
  return RunDeviceRequest(id_device, [](const VARIANT& comp, const VARIANT& device) {
    return WN_ForgetConnectionAsync(comp, device, kUnusedRequestInt);
  });
}

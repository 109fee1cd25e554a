/*
 * Changes connection parameters in one of two ways. For an established connection, the
 * asynchronous request is sent after the gate and a connected check. For the library's defaults,
 * one synchronous call takes a document built from compression and reconnect.
 */
#include "frontend/library/change_parameters_runner.h"

#include "frontend/convert/library_value.h"
#include "frontend/library/command_runner.h"
#include "frontend/library/connect_runner.h"
#include "frontend/library/connection_parameters_document.h"
#include "platform/console_output.h"

int RunChangeExistingConnectionParametersCommand(const std::string& id_device,
                                                 const Json::Value& change) {
  std::string id_comp;
  std::string device_id;
  if (!PassGateAndResolveDevice(id_device, &id_comp, &device_id))
    return 1;
  // The connected check comes before the event channel is prepared, so a refused device never
  // touches the channel.
  if (!IsDeviceConnected(id_comp, device_id)) {
    PrintLine("ERROR: device is not connected.");
    return 1;
  }
  if (!PrepareEventChannel())
    return 1;
  return SendDeviceParameters(WN_ChangeExistingConnectionParametersAsync, id_comp, device_id,
                              change, kCommandWaitMs);
}

int ChangeDefaultConnectParameters(const std::string& compression, int32_t reconnect) {
  ScopedVariant parameters;
  JsonToVariant(MakeConnectionParametersDocument(compression, reconnect), parameters.out());
  if (!WN_SetDefaultConnectParameters(parameters.get())) {
    PrintLine("ERROR: can't set default connect parameters.");
    return 1;
  }
  PrintLine("default connect parameters have been changed.");
  return 0;
}

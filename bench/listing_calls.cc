/*
 * Drives the library calls of a listing for the benchmark programs and hands each answer to the
 * caller's ListingSteps. RunListing checks the one argument and the WN_IsOK gate. ListLocal then
 * reads the "local" computer's info for its "id_comp", or ListRemote walks the "remote" computers
 * list and hands each computer's info to take_computer. Both end in ListDevices, which hands each
 * device's info to take_device, and the first failed call or refused step stops the walk.
 */
#include "listing_calls.h"

#include <vector>

#include <json/value.h>

#include "frontend/convert/json_reading.h"
#include "frontend/convert/library_value.h"

namespace {

bool ListDevices(const std::string& computer_id, const ListingSteps& steps) {
  ScopedVariant computer_value(computer_id);
  ScopedVariant list_value;
  std::vector<std::string> ids;
  // WN_GetDevicesList fails with a negative result, while WN_GetDeviceInfo below is tested as a
  // truth value; a list that is not a JSON array of texts fails too.
  if (WN_GetDevicesList(computer_value.get(), list_value.out()) < 0 ||
      !VariantToStringList(list_value.get(), &ids))
    return false;
  for (const std::string& id : ids) {
    ScopedVariant device_value(id);
    ScopedVariant info_value;
    if (!WN_GetDeviceInfo(computer_value.get(), device_value.get(), info_value.out()) ||
        !steps.take_device(computer_id, id, info_value.get()))
      return false;
  }
  return true;
}

int ListLocal(const ListingSteps& steps) {
  ScopedVariant id_value("local");
  ScopedVariant info_value;
  Json::Value info;
  if (!WN_GetComputerInfo(id_value.get(), info_value.out()) ||
      !VariantToJson(info_value.get(), &info))
    return 1;
  // The local computer's info only supplies the id; it never reaches take_computer.
  return ListDevices(JsonMemberText(info, "id_comp"), steps) ? 0 : 1;
}

int ListRemote(const ListingSteps& steps) {
  ScopedVariant filter_value("remote");
  ScopedVariant list_value;
  std::vector<std::string> ids;
  if (WN_GetComputersList(filter_value.get(), list_value.out()) < 0 ||
      !VariantToStringList(list_value.get(), &ids))
    return 1;
  for (const std::string& id : ids) {
    ScopedVariant id_value(id);
    ScopedVariant info_value;
    if (!WN_GetComputerInfo(id_value.get(), info_value.out()) ||
        !steps.take_computer(info_value.get()) || !ListDevices(id, steps))
      return 1;
  }
  return 0;
}

}  // namespace

int RunListing(int argc, char** argv, const ListingSteps& steps) {
  // With no argument or with several, kind is empty and the run exits 1.
  const std::string kind = argc == 2 ? argv[1] : "";
  // The gate as the listings pass it when the account is logged in.
  if (kind.empty() || !WN_IsOK())
    return 1;
  if (kind == "local")
    return ListLocal(steps);
  if (kind == "remote")
    return ListRemote(steps);
  return 1;
}

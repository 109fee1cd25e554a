/*
 * Prints the show listings: ShowComputers picks the local, remote or invite report from the kind
 * text. The remote report walks the computers through ListComputers and prints a header per
 * computer from its info, and FinishComputerBlock may then list that computer's devices through
 * ListComputerDevices. The local report reads the local computer's info itself and requires it to
 * be marked local. Each device line comes from ReadDeviceState and PrintDeviceDetails, with the
 * device's invites printed under it when they were asked for. Failures detected here print a line
 * and return 1.
 */
#include "frontend/reports/computer_listings.h"

#include "frontend/convert/json_reading.h"
#include "frontend/convert/library_value.h"
#include "frontend/convert/printable_text.h"
#include "frontend/library/library_document.h"
#include "frontend/library/service_state.h"
#include "frontend/reports/computer_blocks.h"
#include "frontend/reports/device_rows.h"
#include "frontend/reports/invite_listing.h"
#include "platform/console_output.h"
#include "wirenestdk.h"

namespace {

// Elements of an array or members of an object (in name order); anything
// else has none.
bool InvitesReadable(const Json::Value& invites) {
  for (const Json::Value& invite : invites) {
    if (!IsObjectOrNull(invite))
      return false;
  }
  return true;
}

void PrintInvites(const Json::Value& invites) {
  // All invites are collected into one text, each on its own line after the heading, and printed
  // with one PrintLine call.
  std::string lines = "\t\tInvites: ";
  for (const Json::Value& invite : invites) {
    std::string status = JsonMemberText(invite, "status");
    // A status of "created" reads as sent; any other status is shown as given, made printable.
    lines += "\n\t\t\tID:" + PrintableText(JsonMemberText(invite, "id_invite")) + " to <" +
             PrintableText(JsonMemberText(invite, "email")) + "> (" +
             (status == "created" ? "sent" : PrintableText(status)) + ")";
  }
  PrintLine(lines);
}

int ShowComputerDevices(const std::string& computer_id, int expected_count, bool verbose,
                        bool local_computer, bool invites) {
  return ListComputerDevices(
      computer_id, expected_count,
      [&](const std::string& real_id, const std::string& alias, const Json::Value& device) {
        DeviceState state;
        // Without the invites flag the list is the null value, which has no elements, so it passes
        // InvitesReadable.
        const Json::Value& invite_list =
            invites ? JsonMember(device, "invites") : Json::Value::nullSingleton();
        // A device whose members or invites can't be read stops the whole listing with the
        // wrong-data line, because a nonzero result ends ListComputerDevices' loop.
        if (!ReadDeviceState(device, local_computer, &state) || !InvitesReadable(invite_list))
          return PrintWrongData();
        PrintDeviceDetails(DeviceLineStart(computer_id, alias, state), state, real_id, verbose,
                           local_computer);
        if (!IsEmptyJson(invite_list))
          PrintInvites(invite_list);
        return 0;
      });
}

int ShowRemoteComputer(const std::string& computer_id, bool devices, bool verbose, bool invites) {
  Json::Value info;
  int count = 0;
  if (!GetComputerInfo(computer_id, &info, &count))
    return 1;
  std::string name = JsonMemberText(info, "comp_name");
  std::string line = PrintableText(computer_id) + "\tRemote computer '" + PrintableText(name) + "'";
  // Offline with 3 devices adds " [OFFLINE] (3 devices waiting for auto-reconnect)", and offline
  // with 0 adds only the mark; an online computer always shows its count, e.g. " (0 devices)".
  if (JsonMemberText(info, "status") == "offline") {
    line += " [OFFLINE]";
    if (count != 0)
      line += " (" + std::to_string(count) + " devices waiting for auto-reconnect)";
  } else {
    line += " (" + std::to_string(count) + " devices)";
  }
  PrintLine(line);
  // Remote devices are listed with local_computer false, so their locked member is not read and
  // the availability line is not printed.
  return FinishComputerBlock(devices, count, [&]() {
    return ShowComputerDevices(computer_id, count, verbose, false, invites);
  });
}

int ShowRemoteComputers(bool devices, bool verbose, bool invites, bool online, bool offline) {
  return ListComputers(
      "remote", "This account has no remote computers", online, offline,
      [&](const std::string& id) { return ShowRemoteComputer(id, devices, verbose, invites); });
}

int ShowLocalComputer(bool devices, bool verbose, bool invites) {
  if (!PassLoggedInGate())
    return 1;
  // The same bad-data line covers both a parse failure and the object check below.
  const char kBadData[] = "ERROR: bad data format with local computer info.";
  // The library is asked about the computer named "local"; the lines then use the id_comp from its
  // answer.
  ScopedVariant id_value("local");
  Json::Value info;
  if (!ReadLibraryDocumentOrPrint(
          [&](VARIANT* answer) { return WN_GetComputerInfo(id_value.get(), answer); },
          "ERROR: can't get info about local computer.", kBadData, &info))
    return 1;
  // Unlike a remote computer's, the local computer's info may not be null.
  if (!info.isObject()) {
    PrintLine(kBadData);
    return 1;
  }
  std::string id = JsonMemberText(info, "id_comp");
  std::string name = JsonMemberText(info, "comp_name");
  int count = 0;
  bool local = false;
  // The answer must carry a readable device count and a local member that reads true; anything
  // else counts as wrong data.
  if (!JsonMemberInt(info, "devices", &count) || !JsonAsBool(JsonMember(info, "local"), &local) ||
      !local)
    return PrintWrongData();
  PrintLine(PrintableText(id) + "\tLocal computer: '" + PrintableText(name) + "' (" +
            std::to_string(count) + " devices)");
  // The device list is read only when devices were asked for and the count is nonzero; otherwise
  // the header line is all that is printed.
  if (devices && count != 0)
    return ShowComputerDevices(id, count, verbose, true, invites);
  return 0;
}

}  // namespace

int ShowComputers(const std::string& kind, bool devices, bool verbose, bool invites, bool online,
                  bool offline) {
  if (kind == "local")
    return ShowLocalComputer(devices, verbose, invites);
  if (kind == "remote")
    return ShowRemoteComputers(devices, verbose, invites, online, offline);
  if (kind == "other")
    return ShowInviteComputers(devices, verbose, online, offline);
  // Any other kind, including an empty one, prints the filter error and returns 1.
  PrintLine("ERROR: wrong filter value.");
  return 1;
}

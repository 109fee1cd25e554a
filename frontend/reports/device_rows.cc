/*
 * Shared pieces of the device listings. ListComputerDevices reads a computer's device ids, checks
 * their number three ways and makes an alias for each id from the hashed ids. It then fetches each
 * device's info and hands it to the caller's printer. A printer turns the answer into a
 * DeviceState with ReadDeviceState, builds the line start with DeviceLineStart and finishes the
 * line with PrintDeviceDetails. Names, ids and descriptions from the library are made printable
 * before they are printed.
 */
#include "frontend/reports/device_rows.h"

#include "frontend/convert/json_reading.h"
#include "frontend/convert/library_value.h"
#include "frontend/convert/printable_text.h"
#include "frontend/devices/device_aliases.h"
#include "frontend/devices/device_list.h"
#include "frontend/library/library_document.h"
#include "platform/console_output.h"
#include "wirenestdk.h"

namespace {

// The compression as the listings show it.
std::string ShownCompression(const std::string& compress) {
  // "zlib" becomes bestsize and "lz4" becomes bestspeed; any other value, including an empty one,
  // is shown unchanged.
  if (compress == "zlib")
    return "bestsize";
  if (compress == "lz4")
    return "bestspeed";
  return compress;
}

}  // namespace

int PrintWrongData() {
  PrintLine("ERROR: wrong data returned.");
  return 1;
}

int ListComputerDevices(const std::string& computer_id, int expected_count,
                        const DevicePrinter& show_device) {
  DeviceList list = ReadDeviceList(computer_id);
  // The reported count is checked first, then that the ids parsed, then that the parsed ids match.
  // For example, an expected count of 2 with 3 parsed ids fails only at the third check.
  if (list.count != expected_count) {
    PrintLine("Wrong number of devices: " + std::to_string(list.count));
    return 1;
  }
  if (!list.parsed) {
    PrintLine("ERROR: failed to parse json as list of devices ids");
    return 1;
  }
  // The size is widened to long long so that comparing it with the int count involves no unsigned
  // conversion.
  if (static_cast<long long>(list.ids.size()) != expected_count) {
    PrintLine("ERROR: number of devices mismatch");
    return 1;
  }
  DeviceHashMap hashes;
  HashDeviceIds(list.ids, &hashes);
  DeviceAliasMap aliases;
  // Aliases are made from all the ids at once, before any device line is printed.
  MakeDeviceAliases(hashes, &aliases);

  PrintLine("\tDevices:");
  const std::string kReadFailed = "ERROR: failed to read info about device";
  const std::string kParseFailed = "ERROR: failed to parse info about device";
  ScopedVariant computer_value(computer_id);
  // Devices are read one at a time in list order. A failed read or parse, or a nonzero result from
  // the printer, ends the listing with that code after the lines already printed.
  for (const std::string& real_id : list.ids) {
    ScopedVariant device_value(real_id);
    Json::Value device;
    if (!ReadLibraryDocumentOrPrint(
            [&](VARIANT* info) {
              return WN_GetDeviceInfo(computer_value.get(), device_value.get(), info);
            },
            kReadFailed, kParseFailed, &device))
      return 1;
    int result = show_device(real_id, aliases[real_id], device);
    if (result != 0)
      return result;
  }
  return 0;
}

bool ReadConnectionDetails(const Json::Value& connect_info, ConnectionDetails* details) {
  *details = ConnectionDetails();
  // Empty info is not an error: the details stay empty, so a connected device then shows an empty
  // client id.
  if (IsEmptyJson(connect_info))
    return true;
  if (!connect_info.isObject())
    return false;
  details->connection_id = JsonMemberText(connect_info, "id_connection");
  details->client_id = JsonMemberText(connect_info, "id_comp_client");
  // The kind is chosen in order: any redirector id wins, then an is_udp equal to the text "true",
  // and otherwise a direct connection.
  if (!JsonMemberText(connect_info, "id_redirector").empty())
    details->kind = "connection via redirector";
  else if (JsonMemberText(connect_info, "is_udp") == "true")
    details->kind = "udp connection";
  else
    details->kind = "direct connection";
  details->compression = ShownCompression(JsonMemberText(connect_info, "compress"));
  return true;
}

bool ReadDeviceState(const Json::Value& device, bool local_computer, DeviceState* state) {
  *state = DeviceState();
  if (!IsObjectOrNull(device))
    return false;
  state->name = JsonMemberText(device, "name");
  state->description = JsonMemberText(device, "description");
  std::string status = JsonMemberText(device, "status");
  // Only the local computer's answer must carry a readable locked member; for other computers
  // locked stays false.
  if (local_computer && !JsonAsBool(JsonMember(device, "locked"), &state->locked))
    return false;
  // A locked device never counts as connected, even when its status is "shared". Only a connected
  // device has its connect_info read, and a failure there fails the whole state.
  state->connected = !state->locked && status == "shared";
  state->offline = status == "offline";
  if (state->connected)
    return ReadConnectionDetails(JsonMember(device, "connect_info"), &state->connection);
  return true;
}

std::string DeviceLineStart(const std::string& computer_id, const std::string& alias,
                            const DeviceState& state) {
  std::string line;
  AppendPrintableText(computer_id, &line);
  // The line starts with the computer id, a dash and the alias. For example, computer C1, alias a
  // and name printer give "C1-a\t\tprinter".
  line += '-';
  line += alias;
  line += "\t\t";
  AppendPrintableText(state.name, &line);
  return line;
}

void PrintDeviceDetails(std::string line, const DeviceState& state, const std::string& real_id,
                        bool verbose, bool local_computer) {
  if (state.offline)
    line += " [OFFLINE]";
  // The short form puts everything on one line, in this order: offline mark, description in
  // braces, locked mark, then the client computer.
  if (!verbose) {
    if (!state.description.empty()) {
      line += " {";
      AppendPrintableText(state.description, &line);
      line += '}';
    }
    if (state.locked)
      line += " - LOCKED";
    if (state.connected) {
      line += " - connected to computer ";
      AppendPrintableText(state.connection.client_id, &line);
    }
    PrintLine(line);
    return;
  }
  PrintLine(line);
  if (!state.description.empty()) {
    line = "\t\tDescription: ";
    AppendPrintableText(state.description, &line);
    PrintLine(line);
  }
  line = "\t\tReal device id: ";
  AppendPrintableText(real_id, &line);
  PrintLine(line);
  // In the verbose form locked comes first; the availability line appears only for an unlocked,
  // unconnected device of the local computer.
  if (state.locked) {
    PrintLine("\t\tDevice locked");
  } else if (state.connected) {
    const ConnectionDetails& connection = state.connection;
    line = "\t\tConnected to computer ";
    AppendPrintableText(connection.client_id, &line);
    // The kind is one of ReadConnectionDetails' fixed texts, so it is appended without the
    // printable conversion.
    line += " (" + connection.kind + "; compression=";
    AppendPrintableText(connection.compression, &line);
    line += "; connection id=";
    AppendPrintableText(connection.connection_id, &line);
    line += ')';
    PrintLine(line);
  } else if (local_computer) {
    PrintLine("\t\tDevice available for connection");
  }
}

/*
 * Carries out requests on a World and returns a status code string, kOk or an error code. Most
 * device and invite requests go through OnRequestedDevice or OnRequestedInvite: these check the
 * login and resolve the ids first, then run an action lambda that reaches mutable state through
 * DeviceAt or ComputerAt. Connection parameters arrive as JSON text and are checked and mapped to
 * the compression names that connections report. For each field missing from the request, the
 * value comes from `world->default_params`, and failing that from "no" and reconnect true. A new
 * invite or connection id takes the highest number used after its prefix across all devices, plus
 * one.
 */
#include "wirenest/standin/world_actions.h"

#include <stddef.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "wirenest/standin/json_text.h"
#include "wirenest/standin/world_codes.h"

namespace standin {

namespace {

// A field left empty means the JSON did not give it, so the next source of the value applies.
struct ConnectionParameters {
  std::optional<std::string> compress;  // as connections report it: "zlib", "lz4", "no"
  std::optional<bool> reconnect;
};

// The compression names that requests use, and the ones connections report.
std::optional<std::string> ConnectionCompression(const std::string& name) {
  // For example, a request's "bestsize" is stored as "zlib". Any unknown name gives nothing, and
  // the reader treats that as invalid.
  if (name == "bestsize" || name == "zlib")
    return std::string("zlib");
  if (name == "bestspeed" || name == "lz4")
    return std::string("lz4");
  if (name == "no")
    return name;
  return std::nullopt;
}

bool ReadConnectionParameters(const Json::Value& json, ConnectionParameters* params) {
  if (!json.isObject())
    return false;
  const Json::Value& compress = json["compress"];
  // An empty string counts as absent, the same as a missing or null value.
  if (compress.isString() && !compress.asString().empty()) {
    params->compress = ConnectionCompression(compress.asString());
    if (!params->compress)
      return false;
  } else if (!compress.isNull() && !compress.isString()) {
    return false;
  }
  const Json::Value& reconnect = json["reconnect"];
  // Accepts a JSON bool or the strings "true" and "false"; any other non-null value fails.
  if (reconnect.isBool())
    params->reconnect = reconnect.asBool();
  else if (reconnect == "true" || reconnect == "false")
    params->reconnect = reconnect == "true";
  else if (!reconnect.isNull())
    return false;
  return true;
}

bool ParseConnectionParameters(const std::string& text, ConnectionParameters* params) {
  Json::Value json;
  return ParseJson(text, &json, nullptr) && ReadConnectionParameters(json, params);
}

// The pointers point into the world's vectors and are valid only until one of those vectors
// changes. They are listed in the order local, remote, other.
std::vector<const Device*> AllDevices(const World& world) {
  std::vector<const Device*> devices;
  auto add = [&devices](const Computer& computer) {
    for (const Device& device : computer.devices)
      devices.push_back(&device);
  };
  if (world.local)
    add(*world.local);
  for (const Computer& computer : world.remote)
    add(computer);
  for (const Computer& computer : world.other)
    add(computer);
  return devices;
}

// `prefix` followed by a number above every number already used after it.
std::string FreshId(const std::string& prefix, const std::vector<std::string>& taken) {
  // Worked example: prefix "inv-" with taken ids {"inv-2", "inv-10", "conn-1"} gives a highest
  // number of 10, so the result is "inv-11". A suffix that is not a number reads as 0, and an
  // empty `taken` gives "inv-1".
  unsigned long highest = 0;
  for (const std::string& id : taken) {
    if (id.compare(0, prefix.size(), prefix) != 0)
      continue;
    highest = std::max(highest, strtoul(id.c_str() + prefix.size(), nullptr, 10));
  }
  return prefix + std::to_string(highest + 1);
}

std::string FreshInviteId(const World& world) {
  std::vector<std::string> taken;
  for (const Device* device : AllDevices(world))
    for (const DeviceInvite& invite : device->invites)
      taken.push_back(invite.id_invite);
  return FreshId("inv-", taken);
}

std::string FreshConnectionId(const World& world) {
  std::vector<std::string> taken;
  for (const Device* device : AllDevices(world))
    if (device->connect_info)
      taken.push_back(device->connect_info->id_connection);
  return FreshId("conn-", taken);
}

// Carries out `act` on the device a request names, for requests that need
// the login; else the error.
template <typename Act>
std::string OnRequestedDevice(World* world, const std::string& id_comp,
                              const std::string& id_device, Act act) {
  // The login is checked first, so a logged-out request reports kNotLoggedIn even when the ids are
  // unknown.
  if (!IsLoggedIn(*world))
    return kNotLoggedIn;
  std::optional<DevicePlace> place = FindDevice(*world, id_comp, id_device);
  if (!place)
    return FindComputer(*world, id_comp) ? kDeviceNotFound : kComputerNotFound;
  return act(*place);
}

template <typename Act>
std::string OnRequestedInvite(World* world, const std::string& id_invite, Act act) {
  if (!IsLoggedIn(*world))
    return kNotLoggedIn;
  std::optional<InvitePlace> place = FindInvite(*world, id_invite);
  if (!place)
    return kInviteNotFound;
  return act(*place);
}

bool IsOwn(const DevicePlace& place) { return place.computer.owner != Owner::kOtherAccount; }

// A device that is offline but still holds its connect_info does not count as connected.
bool IsConnected(const Device& device) {
  return device.status == kShared && device.connect_info.has_value();
}

bool HasAcceptedInvite(const Device& device) {
  for (const DeviceInvite& invite : device.invites)
    if (invite.status == kAccepted)
      return true;
  return false;
}

// The order of the checks decides which error is reported; for example, a device that is both
// locked and shared reports kDeviceLocked. An empty result means the connection is allowed.
std::string ConnectionRefusal(const World& world, const DevicePlace& place) {
  const Device& device = DeviceAt(world, place);
  if (place.computer.owner == Owner::kLocal)
    return kDeviceIsLocal;
  if (IsOffline(ComputerAt(world, place.computer)) || device.status == kOffline)
    return kDeviceOffline;
  if (device.locked)
    return kDeviceLocked;
  if (device.status == kShared)
    return kDeviceBusy;
  if (place.computer.owner == Owner::kOtherAccount && !HasAcceptedInvite(device))
    return kInviteNotAccepted;
  return std::string();
}

}  // namespace

std::string LoginComputer(World* world, const std::string& email, PasswordCheck* password) {
  if (IsLoggedIn(*world))
    return kAlreadyLoggedIn;
  // Any explicit server status other than kLoginRequired blocks the login.
  if (ServerStatus(*world) != kLoginRequired)
    return kServerUnreachable;
  if (!world->account || !EmailsEqual(email, world->account->email))
    return kWrongCredentials;
  switch (password->Check(world->account->password)) {
    case PasswordVerdict::kMatches:
      break;
    case PasswordVerdict::kDiffers:
      return kWrongCredentials;
    case PasswordVerdict::kNotChecked:
      return kPasswordNotChecked;
  }
  // A stored hash in an older form is replaced with a current one made from the password just
  // checked. A failed hash, which has an empty digest, leaves the old form in place.
  if (!IsCurrentForm(world->account->password)) {
    PasswordHash current = HashPassword(password->password());
    if (!current.digest.empty())  // else the old form serves until a later login
      world->account->password = std::move(current);
  }
  world->account->logged_in = true;
  // Clearing the override makes ServerStatus follow the login again, which now gives kConnected.
  world->service.server.reset();
  return kOk;
}

std::string LogoutComputer(World* world, const std::string& id_comp) {
  if (!IsLoggedIn(*world))
    return kNotLoggedIn;
  std::optional<ComputerPlace> place = FindComputer(*world, id_comp);
  if (!place)
    return kComputerNotFound;
  switch (place->owner) {
    case Owner::kLocal:
      world->account->logged_in = false;
      world->service.server.reset();
      return kOk;
    case Owner::kAccount:
      // Erasing changes the length of `remote`, so the next lookup rebuilds `remote_index`. Any
      // earlier places into `remote` are no longer valid.
      world->remote.erase(world->remote.begin() + static_cast<std::ptrdiff_t>(place->index));
      return kOk;
    case Owner::kOtherAccount:
      break;
  }
  return kAccessDenied;
}

std::string NameComputer(World* world, const std::string& id_comp, const std::string& name) {
  if (!IsLoggedIn(*world))
    return kNotLoggedIn;
  std::optional<ComputerPlace> place = FindComputer(*world, id_comp);
  if (!place)
    return kComputerNotFound;
  // Access is checked before the name, so a computer of another account reports kAccessDenied even
  // for an empty name.
  if (place->owner == Owner::kOtherAccount)
    return kAccessDenied;
  if (name.empty())
    return kInvalidName;
  ComputerAt(world, *place).comp_name = name;
  return kOk;
}

std::string SetDeviceDescription(World* world, const std::string& id_comp,
                                 const std::string& id_device, const std::string& description) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    if (!IsOwn(place))
      return kAccessDenied;
    DeviceAt(world, place).description = description;
    return kOk;
  });
}

std::string LockDevice(World* world, const std::string& id_comp, const std::string& id_device,
                       bool lock) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    // Only devices of the local computer can be locked or unlocked.
    if (place.computer.owner != Owner::kLocal)
      return kDeviceNotLocal;
    DeviceAt(world, place).locked = lock;
    return kOk;
  });
}

std::string ConnectDevice(World* world, const std::string& id_comp, const std::string& id_device,
                          const std::string& params) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    // Refusals are checked before the parameters, so a bad parameter text on an offline device
    // still reports kDeviceOffline.
    const std::string refusal = ConnectionRefusal(*world, place);
    if (!refusal.empty())
      return refusal;
    ConnectionParameters requested, defaults;
    if (!ParseConnectionParameters(params, &requested))
      return kInvalidParameters;
    // The result is ignored: fields read before a bad one still apply, and anything unreadable
    // falls back to the built-in values.
    ReadConnectionParameters(world->default_params, &defaults);
    ConnectInfo info;
    // The id is made before the device changes. `id_comp_client` is left empty when there is no
    // local computer.
    info.id_connection = FreshConnectionId(*world);
    info.id_comp_client = world->local ? world->local->id_comp : std::string();
    // Each field is taken from the request if given, else from the defaults, else from the
    // built-in value.
    info.compress = requested.compress.value_or(defaults.compress.value_or("no"));
    info.reconnect = requested.reconnect.value_or(defaults.reconnect.value_or(true));
    Device& device = DeviceAt(world, place);
    device.status = kShared;
    device.connect_info = info;
    return kOk;
  });
}

std::string DisconnectDevice(World* world, const std::string& id_comp,
                             const std::string& id_device) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    Device& device = DeviceAt(world, place);
    if (!IsConnected(device))
      return kDeviceNotConnected;
    device.status = kFree;
    device.connect_info.reset();
    return kOk;
  });
}

std::string ChangeConnectionParameters(World* world, const std::string& id_comp,
                                       const std::string& id_device, const std::string& params) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    Device& device = DeviceAt(world, place);
    if (!IsConnected(device))
      return kDeviceNotConnected;
    ConnectionParameters requested;
    if (!ParseConnectionParameters(params, &requested))
      return kInvalidParameters;
    // Only the fields the request gives are changed; "{}" changes nothing and still returns kOk.
    if (requested.compress)
      device.connect_info->compress = *requested.compress;
    if (requested.reconnect)
      device.connect_info->reconnect = *requested.reconnect;
    return kOk;
  });
}

std::string ForgetConnection(World* world, const std::string& id_comp,
                             const std::string& id_device) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    Device& device = DeviceAt(world, place);
    if (!device.connect_info)
      return kConnectionNotFound;
    // An own device that cannot be reached is known only through the
    // connection waiting for it; a device of another account stays offered.
    Computer& computer = ComputerAt(world, place.computer);
    // This applies only to the account's own remote computers. A local device, or one of another
    // account, keeps its entry and just loses the connection.
    if (place.computer.owner == Owner::kAccount &&
        (IsOffline(computer) || device.status == kOffline)) {
      computer.devices.erase(computer.devices.begin() + static_cast<std::ptrdiff_t>(place.index));
      return kOk;
    }
    device.connect_info.reset();
    // An offline device keeps kOffline status; only a shared device goes back to kFree.
    if (device.status == kShared)
      device.status = kFree;
    return kOk;
  });
}

std::string SetComportName(World* world, const std::string& id_comp, const std::string& id_device,
                           const std::string& name) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    // Any name is stored, the empty name included; only local devices are refused.
    if (place.computer.owner == Owner::kLocal)
      return kDeviceIsLocal;
    DeviceAt(world, place).comport_name = name;
    return kOk;
  });
}

std::string SetProxySettings(World* world, const std::string& settings) {
  Json::Value json;
  // No login is needed. The whole proxy object is replaced, not merged.
  if (!ParseJson(settings, &json, nullptr) || !json.isObject())
    return kInvalidParameters;
  world->proxy = json;
  return kOk;
}

std::string MakeInvite(World* world, const std::string& id_comp, const std::string& id_device,
                       const std::string& email) {
  return OnRequestedDevice(world, id_comp, id_device, [&](const DevicePlace& place) -> std::string {
    if (!IsOwn(place))
      return kAccessDenied;
    if (email.find('@') == std::string::npos)
      return kInvalidEmail;
    // `world->account` is set here, because OnRequestedDevice has already required a login.
    // Inviting the same email twice makes two separate invites.
    if (EmailsEqual(email, world->account->email))
      return kCannotInviteSelf;
    DeviceInvite invite;
    invite.id_invite = FreshInviteId(*world);
    invite.email = email;
    DeviceAt(world, place).invites.push_back(invite);
    return kOk;
  });
}

std::string AcceptInvite(World* world, const std::string& id_invite) {
  return OnRequestedInvite(world, id_invite, [&](const InvitePlace& place) -> std::string {
    // Only invites that offer another account's device to this account can be accepted.
    if (IsOwn(place.device))
      return kOwnInvite;
    DeviceInvite& invite = DeviceAt(world, place.device).invites[place.index];
    if (invite.status == kAccepted)
      return kInviteAlreadyAccepted;
    invite.status = kAccepted;
    return kOk;
  });
}

std::string DeleteInvite(World* world, const std::string& id_invite) {
  return OnRequestedInvite(world, id_invite, [&](const InvitePlace& place) -> std::string {
    // Any invite can be deleted, own or offered. Deleting the last invite on another account's
    // device hides that device, and hides its computer too if no other device there keeps an
    // invite.
    std::vector<DeviceInvite>& invites = DeviceAt(world, place.device).invites;
    invites.erase(invites.begin() + static_cast<std::ptrdiff_t>(place.index));
    return kOk;
  });
}

bool SetDefaultConnectParameters(World* world, const std::string& params) {
  Json::Value json;
  if (!ParseJson(params, &json, nullptr) || !json.isObject())
    return false;
  // Merges the given keys into the defaults: null or "" removes a key and any other value replaces
  // it, with no check on the values. No login is needed.
  for (const std::string& name : json.getMemberNames()) {
    const Json::Value& value = json[name];
    if (value.isNull() || value == "")
      world->default_params.removeMember(name);
    else
      world->default_params[name] = value;
  }
  return true;
}

}  // namespace standin

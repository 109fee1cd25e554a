/*
 * Answers questions about a World: whether the account is logged in, the server status, and where
 * a computer, device or invite with a given id stands. FindComputer and FindDevice first ask an
 * IdIndex kept beside each list, rebuilt on demand when the list's address or length has changed,
 * and walk the list when the index cannot answer. Computers of other accounts, and their devices,
 * are found only while a device carries an invite. The places returned are plain indices that
 * ComputerAt and DeviceAt turn back into references, so they hold only while the lists stay
 * unchanged.
 */
#include "wirenest/standin/world.h"

#include <algorithm>

#include "platform/ascii_case.h"

namespace standin {

bool IsLoggedIn(const World& world) { return world.account && world.account->logged_in; }

std::string ServerStatus(const World& world) {
  if (world.service.server)
    return *world.service.server;
  // With no explicit server status set, the status follows the login: kConnected when logged in,
  // else kLoginRequired.
  return IsLoggedIn(world) ? kConnected : kLoginRequired;
}

bool IsOffline(const Computer& computer) { return computer.status == kOffline; }

bool EmailsEqual(const std::string& a, const std::string& b) {
  return EqualsIgnoringAsciiCase(a, b);
}

namespace {

// Devices on the local computer and the account's computers are always visible; a device of
// another account is visible only while it has at least one invite, whatever that invite's status.
bool IsVisible(const Device& device, Owner owner) {
  return owner != Owner::kOtherAccount || !device.invites.empty();
}

const std::string& IdOf(const Computer& computer) { return computer.id_comp; }
const std::string& IdOf(const Device& device) { return device.id; }

// The first place of `id` in `list` as far as the index tells; nothing when
// it cannot tell, and the caller walks the list. Ids are not changed in
// place; were one changed, the index would miss it or point elsewhere, and
// the walk decides.
template <typename T>
std::optional<size_t> IndexedPlace(const std::vector<T>& list, IdIndex* index,
                                   const std::string& id) {
  // A list that has moved or changed length gets a fresh index. An edit that keeps both, such as
  // erasing one entry and then pushing one back without reallocating, keeps the old index, and the
  // id check below catches the places it gets wrong.
  if (index->made_for != list.data() || index->size != list.size()) {
    *index = IdIndex();
    index->made_for = list.data();
    index->size = list.size();
    index->first.reserve(list.size());
    // Building stops at the first repeated id and marks the index not unique. From then on every
    // lookup returns nothing and the caller's walk finds the first place of a repeated id.
    for (size_t i = 0; i < list.size() && index->unique; ++i)
      index->unique = index->first.emplace(IdOf(list[i]), i).second;
  }
  if (!index->unique)
    return std::nullopt;
  auto entry = index->first.find(id);
  // A hit counts only if the list still holds that id at that place.
  if (entry == index->first.end() || IdOf(list[entry->second]) != id)
    return std::nullopt;
  return entry->second;
}

bool OffersADevice(const Computer& computer) {
  return std::any_of(computer.devices.begin(), computer.devices.end(),
                     [](const Device& device) { return IsVisible(device, Owner::kOtherAccount); });
}

}  // namespace

std::optional<ComputerPlace> FindComputer(const World& world, const std::string& id_comp) {
  if (world.local && (id_comp == "local" || id_comp == world.local->id_comp))
    return ComputerPlace{Owner::kLocal, 0};
  // A miss here may mean the id is absent or that the index cannot tell, so the walk below runs in
  // both cases.
  if (std::optional<size_t> i = IndexedPlace(world.remote, &world.remote_index, id_comp))
    return ComputerPlace{Owner::kAccount, *i};
  for (size_t i = 0; i < world.remote.size(); ++i)
    if (world.remote[i].id_comp == id_comp)
      return ComputerPlace{Owner::kAccount, i};
  if (std::optional<size_t> i = IndexedPlace(world.other, &world.other_index, id_comp)) {
    // An indexed hit answers only when the ids are unique, so no later computer with the same id
    // could offer a device instead, and a hit that offers none ends the search.
    if (!OffersADevice(world.other[*i]))
      return std::nullopt;
    return ComputerPlace{Owner::kOtherAccount, *i};
  }
  for (size_t i = 0; i < world.other.size(); ++i)
    if (world.other[i].id_comp == id_comp && OffersADevice(world.other[i]))
      return ComputerPlace{Owner::kOtherAccount, i};
  return std::nullopt;
}

// The result holds indices into the computer's `devices`. `place` must be valid, as ComputerAt
// does no checks.
std::vector<size_t> VisibleDevices(const World& world, const ComputerPlace& place) {
  const Computer& computer = ComputerAt(world, place);
  std::vector<size_t> visible;
  for (size_t i = 0; i < computer.devices.size(); ++i)
    if (IsVisible(computer.devices[i], place.owner))
      visible.push_back(i);
  return visible;
}

std::optional<DevicePlace> FindDevice(const World& world, const std::string& id_comp,
                                      const std::string& id_device) {
  std::optional<ComputerPlace> computer = FindComputer(world, id_comp);
  if (!computer)
    return std::nullopt;
  const Computer& found = ComputerAt(world, *computer);
  const std::vector<Device>& devices = found.devices;
  // Each computer keeps its own mutable device index, so a lookup on a const world can still fill
  // it.
  if (std::optional<size_t> i = IndexedPlace(devices, &found.device_index, id_device)) {
    if (!IsVisible(devices[*i], computer->owner))
      return std::nullopt;
    return DevicePlace{*computer, *i};
  }
  for (size_t i = 0; i < devices.size(); ++i)
    if (devices[i].id == id_device && IsVisible(devices[i], computer->owner))
      return DevicePlace{*computer, i};
  return std::nullopt;
}

// Searches every computer, local first, then the account's, then other accounts', and returns the
// first invite with this id. No visibility filter is needed, because any device that holds an
// invite is visible.
std::optional<InvitePlace> FindInvite(const World& world, const std::string& id_invite) {
  std::vector<ComputerPlace> computers;
  if (world.local)
    computers.push_back({Owner::kLocal, 0});
  for (size_t i = 0; i < world.remote.size(); ++i)
    computers.push_back({Owner::kAccount, i});
  for (size_t i = 0; i < world.other.size(); ++i)
    computers.push_back({Owner::kOtherAccount, i});
  for (const ComputerPlace& computer : computers) {
    const std::vector<Device>& devices = ComputerAt(world, computer).devices;
    for (size_t d = 0; d < devices.size(); ++d)
      for (size_t i = 0; i < devices[d].invites.size(); ++i)
        if (devices[d].invites[i].id_invite == id_invite)
          return InvitePlace{DevicePlace{computer, d}, i};
  }
  return std::nullopt;
}

const Computer& ComputerAt(const World& world, const ComputerPlace& place) {
  switch (place.owner) {
    case Owner::kLocal:
      // The caller must ensure `world.local` is set whenever the place is kLocal.
      return *world.local;
    case Owner::kAccount:
      return world.remote[place.index];
    case Owner::kOtherAccount:
      break;
  }
  return world.other[place.index];
}

Computer& ComputerAt(World* world, const ComputerPlace& place) {
  // Casting away const is sound here because `world` itself is non-const; the const overload holds
  // the single copy of the lookup.
  return const_cast<Computer&>(ComputerAt(*static_cast<const World*>(world), place));
}

const Device& DeviceAt(const World& world, const DevicePlace& place) {
  return ComputerAt(world, place.computer).devices[place.index];
}

Device& DeviceAt(World* world, const DevicePlace& place) {
  return ComputerAt(world, place.computer).devices[place.index];
}

}  // namespace standin

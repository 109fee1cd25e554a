// The words of the world's states and of the requests' answers, as the
// library's JSON spells them.
#ifndef WIRENEST_STANDIN_WORLD_CODES_H_
#define WIRENEST_STANDIN_WORLD_CODES_H_

namespace standin {

// The statuses: a device's "free", "shared" or "offline", a computer's
// "online" or "offline", an invite's "created" or "accepted".
constexpr char kFree[] = "free";
constexpr char kShared[] = "shared";
constexpr char kOffline[] = "offline";
constexpr char kOnline[] = "online";
constexpr char kCreated[] = "created";
constexpr char kAccepted[] = "accepted";
// The service: its pipe and server, its drivers.
constexpr char kConnected[] = "connected";
constexpr char kLoginRequired[] = "login_required";
constexpr char kDriverOk[] = "OK";

// The "error" of a request's answer: kOk when it was carried out.
constexpr char kOk[] = "OK";
constexpr char kNotLoggedIn[] = "not_logged_in";
constexpr char kAlreadyLoggedIn[] = "already_logged_in";
constexpr char kServerUnreachable[] = "server_unreachable";
constexpr char kWrongCredentials[] = "wrong_credentials";
constexpr char kPasswordNotChecked[] = "password_not_checked";
constexpr char kComputerNotFound[] = "computer_not_found";
constexpr char kDeviceNotFound[] = "device_not_found";
constexpr char kInviteNotFound[] = "invite_not_found";
constexpr char kConnectionNotFound[] = "connection_not_found";
constexpr char kAccessDenied[] = "access_denied";
constexpr char kInvalidName[] = "invalid_name";
constexpr char kInvalidEmail[] = "invalid_email";
constexpr char kInvalidParameters[] = "invalid_parameters";
constexpr char kDeviceNotLocal[] = "device_not_local";
constexpr char kDeviceIsLocal[] = "device_is_local";
constexpr char kDeviceOffline[] = "device_offline";
constexpr char kDeviceLocked[] = "device_locked";
constexpr char kDeviceBusy[] = "device_busy";
constexpr char kDeviceNotConnected[] = "device_not_connected";
constexpr char kInviteNotAccepted[] = "invite_not_accepted";
constexpr char kCannotInviteSelf[] = "cannot_invite_self";
constexpr char kOwnInvite[] = "own_invite";
constexpr char kInviteAlreadyAccepted[] = "invite_already_accepted";
// A change that cannot be kept, and work that ran out of memory: the world
// is unchanged.
constexpr char kStateNotSaved[] = "state_not_saved";
constexpr char kOutOfMemory[] = "out_of_memory";

}  // namespace standin

#endif  // WIRENEST_STANDIN_WORLD_CODES_H_

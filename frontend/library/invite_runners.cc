/*
 * Runs the invite actions: making an invite for a device, and accepting or deleting an invite by
 * its id. Each passes a gate first and checks the library's records, refusing with a line before
 * anything is sent; only then does SendAndCheckAnswer send the asynchronous request and wait for
 * its answer. Making needs an unlocked device and an email other than the account's own. Accepting
 * compares the invite's "from" with the account's email, and deleting needs only that the invite
 * exists.
 */
#include "frontend/library/invite_runners.h"

#include <stdint.h>

#include "frontend/convert/json_reading.h"
#include "frontend/convert/library_value.h"
#include "frontend/library/command_runner.h"
#include "frontend/library/library_document.h"
#include "frontend/library/service_state.h"
#include "platform/ascii_case.h"
#include "platform/console_output.h"
#include "wirenestdk.h"

namespace {

const char kRecordUnreadable[] = "ERROR: failed to parse info about device";

// Prints the refusal and gives exit code 1, so each check can return it directly.
int Refuse(const char* line) {
  PrintLine(line);
  return 1;
}

// Once the invite has passed its checks: the channel, the request, the answer.
int SendInviteRequest(WN_CommandId(WN_CALL* request)(VARIANT, int32_t),
                      const ScopedVariant& invite) {
  if (!PrepareEventChannel())
    return 1;
  return SendAndCheckAnswer([&] { return request(invite.get(), kUnusedRequestInt); },
                            kCommandWaitMs, kPlainRunnerMessages);
}

}  // namespace

int RunMakeInviteCommand(const std::string& id_device, const std::string& email) {
  std::string id_comp;
  std::string device_id;
  // Unlike accepting and deleting, making prepares the channel here, before the device record is
  // checked.
  if (!PassGateAndResolveDevice(id_device, &id_comp, &device_id) || !PrepareEventChannel())
    return 1;
  ScopedVariant comp_value(id_comp);
  ScopedVariant device_value(device_id);
  {
    Json::Value record;
    if (!ReadLibraryDocumentOrPrint(
            [&](VARIANT* info) {
              return WN_GetDeviceInfo(comp_value.get(), device_value.get(), info);
            },
            "ERROR: device not found", kRecordUnreadable, &record))
      return 1;
    bool locked = false;
    // A "locked" that is a text, an array or an object says nothing sure.
    if (!JsonAsBool(JsonMember(record, "locked"), &locked))
      return Refuse(kRecordUnreadable);
    if (locked)
      return Refuse("ERROR: device locked");
  }
  {
    ScopedVariant own_email;
    if (!WN_GetEmail(own_email.out()))
      return Refuse("ERROR: Unable to get email from library");
    // The account's own email is compared ignoring ASCII case only.
    if (EqualsIgnoringAsciiCase(VariantToString(own_email.get()), email))
      return Refuse("ERROR: Unable to send invite to yourself");
  }
  ScopedVariant email_value(email);
  return SendAndCheckAnswer(
      [&] {
        return WN_MakeInviteAsync(comp_value.get(), device_value.get(), email_value.get(),
                                  kUnusedRequestInt);
      },
      kCommandWaitMs, kPlainRunnerMessages);
}

int RunAcceptInviteCommand(const std::string& id_invite) {
  if (!PassLoggedInGate())
    return 1;
  ScopedVariant invite_value(id_invite);
  std::string own_email;
  {
    ScopedVariant email;
    if (!WN_GetEmail(email.out()))
      return Refuse("ERROR: Unable to get email from library");
    // An email that cannot be had as text becomes empty here.
    own_email = VariantToString(email.get());
  }
  {
    Json::Value record;
    if (!ReadLibraryDocumentOrPrint(
            [&](VARIANT* info) { return WN_GetInviteInfo(invite_value.get(), info); },
            "ERROR: invite not found", kRecordUnreadable, &record))
      return 1;
    // This comparison is exact, unlike the case-blind one of making an invite.
    if (JsonMemberText(record, "from") == own_email)
      return Refuse("ERROR: can't accept invite sent to other account");
  }
  return SendInviteRequest(WN_AcceptInviteAsync, invite_value);
}

int RunDeleteInviteCommand(const std::string& id_invite) {
  if (!PassLoggedInGate())
    return 1;
  ScopedVariant invite_value(id_invite);
  {
    // Only whether the invite exists counts; its record is not read.
    ScopedVariant info;
    if (!WN_GetInviteInfo(invite_value.get(), info.out()))
      return Refuse("ERROR: invite not found");
  }
  return SendInviteRequest(WN_DeleteInviteAsync, invite_value);
}

// The library's functions with C linkage: each turns its VARIANTs into
// texts, asks the stand-in, and lets no exception out. The call log names
// each by its `__func__`, captured before its lambda (inside, `__func__`
// names the lambda's operator). A request's effect runs after the call has
// returned: it owns copies of its inputs.
#pragma GCC visibility push(default)
#include "wirenestdk.h"
#pragma GCC visibility pop

#include <memory>

#include "wirenest/standin/call_log.h"
#include "wirenest/standin/library.h"
#include "wirenest/standin/variant_text.h"
#include "wirenest/standin/world_actions.h"
#include "wirenest/standin/world_queries.h"

using standin::Answer;
using standin::Call;
using standin::ScriptedAnswers;
using standin::VariantText;
using standin::World;

namespace {

// kNoAnswer (result 0, empty text) goes with the queries that fail with 0; kNoCount (result -1)
// goes with the two list queries, which fail with -1.
const Answer kNoAnswer{0, ""};
const Answer kNoCount{-1, ""};

// Runs body and turns any exception into `failure`, so that none crosses the C boundary.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// Writes the answer's text into the caller's out-value and returns the answer's own result; a null
// out-value or a failed write gives `failure` instead, whatever that result was.
int32_t Reply(const Answer& answer, VARIANT* out, int32_t failure) {
  if (!out || !standin::SetVariantText(out, answer.text))
    return failure;
  return answer.result;
}

// A query without inputs but its out-value.
int32_t Simple(const char* function, VARIANT* out,
               std::optional<Answer> (*scripted)(ScriptedAnswers*),
               Answer (*from_world)(const World&)) {
  // `function` is the exported function's __func__, passed in by the caller, so the log names that
  // function and not this one.
  return Guarded<int32_t>(0, [&] {
    return Reply(standin::Query(Call(function), kNoAnswer, scripted, from_world), out, 0);
  });
}

}  // namespace

extern "C" {

// Returns what the library's SetEventCallback gives, or 0 if it throws.
int32_t WN_CALL WN_SetEventCallback(WN_EventCallback callback) {
  return Guarded<int32_t>(
      0, [&, function = __func__] { return standin::SetEventCallback(function, callback); });
}

int32_t WN_CALL WN_EnableEventsQueue(int32_t enable) {
  return Guarded<int32_t>(
      0, [&, function = __func__] { return standin::EnableEventsQueue(function, enable); });
}

int32_t WN_CALL WN_GetEvents(int32_t reserved, VARIANT* batch) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    std::string text;
    // With a null batch, NextEventBatch gets no string to fill; even if it reports a batch, Reply
    // then gives 0 because there is no out-value.
    if (!standin::NextEventBatch(function, reserved, batch ? &text : nullptr))
      return 0;
    // A batch that was taken answers 1 with its text.
    return Reply(Answer{1, text}, batch, 0);
  });
}

int32_t WN_CALL WN_IsOK(void) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    // IsOK has no out-value, so only the answer's result is returned; the scripted branch gives
    // nullopt when NextIsOk has no value.
    return standin::Query(
               Call(function), kNoAnswer,
               [](ScriptedAnswers* answers) -> std::optional<Answer> {
                 std::optional<int32_t> result = answers->NextIsOk();
                 if (!result)
                   return std::nullopt;
                 return Answer{*result, ""};
               },
               [](const World& world) {
                 return Answer{standin::IsOk(world), ""};
               })
        .result;
  });
}

// Status comes from the script's NextStatus or from the world; Simple logs the call without
// inputs.
int32_t WN_CALL WN_GetStatus(VARIANT* status) {
  return Simple(
      __func__, status, [](ScriptedAnswers* answers) { return answers->NextStatus(); },
      standin::Status);
}

int32_t WN_CALL WN_GetEmail(VARIANT* email) {
  return Simple(
      __func__, email, [](ScriptedAnswers* answers) { return answers->email(); }, standin::Email);
}

int32_t WN_CALL WN_GetLibVersion(VARIANT* version) {
  return Simple(
      __func__, version, [](ScriptedAnswers* answers) { return answers->version(); },
      standin::LibVersion);
}

// The computer id is read as text once and then used for the logged call and for both ways of
// answering.
int32_t WN_CALL WN_GetComputerInfo(VARIANT id_comp, VARIANT* info) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp);
    Answer answer = standin::Query(
        Call(function, {comp}), kNoAnswer,
        [&](ScriptedAnswers* answers) { return answers->ComputerInfo(comp); },
        [&](const World& world) { return standin::ComputerInfo(world, comp); });
    return Reply(answer, info, 0);
  });
}

// Every failure path of a list query gives -1: a thrown exception, the kNoCount fallback, and a
// failed Reply.
int32_t WN_CALL WN_GetComputersList(VARIANT filter, VARIANT* list) {
  return Guarded<int32_t>(-1, [&, function = __func__] {
    const std::string kind = VariantText(filter);
    Answer answer = standin::Query(
        Call(function, {kind}), kNoCount,
        [&](ScriptedAnswers* answers) { return answers->ComputersList(kind); },
        [&](const World& world) { return standin::ComputersList(world, kind); });
    return Reply(answer, list, -1);
  });
}

// Like the computers list, a failure here gives -1, not 0.
int32_t WN_CALL WN_GetDevicesList(VARIANT id_comp, VARIANT* list) {
  return Guarded<int32_t>(-1, [&, function = __func__] {
    const std::string comp = VariantText(id_comp);
    Answer answer = standin::Query(
        Call(function, {comp}), kNoCount,
        [&](ScriptedAnswers* answers) { return answers->DevicesList(comp); },
        [&](const World& world) { return standin::DevicesList(world, comp); });
    return Reply(answer, list, -1);
  });
}

// Both ids go into the log in the order of the parameters.
int32_t WN_CALL WN_GetDeviceInfo(VARIANT id_comp, VARIANT id_device, VARIANT* info) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device);
    Answer answer = standin::Query(
        Call(function, {comp, device}), kNoAnswer,
        [&](ScriptedAnswers* answers) { return answers->DeviceInfo(comp, device); },
        [&](const World& world) { return standin::DeviceInfo(world, comp, device); });
    return Reply(answer, info, 0);
  });
}

// The answer text is written into info only through Reply, so a null info gives 0.
int32_t WN_CALL WN_GetInviteInfo(VARIANT id_invite, VARIANT* info) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    const std::string invite = VariantText(id_invite);
    Answer answer = standin::Query(
        Call(function, {invite}), kNoAnswer,
        [&](ScriptedAnswers* answers) { return answers->InviteInfo(invite); },
        [&](const World& world) { return standin::InviteInfo(world, invite); });
    return Reply(answer, info, 0);
  });
}

// Default parameters are answered from the script or from the world, like the other queries
// without inputs.
int32_t WN_CALL WN_GetDefaultConnectParameters(VARIANT* params) {
  return Simple(
      __func__, params, [](ScriptedAnswers* answers) { return answers->default_params(); },
      standin::DefaultConnectParameters);
}

// A setter that answers at once, not a request: its result is the result of the call.
int32_t WN_CALL WN_SetDefaultConnectParameters(VARIANT params) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    return standin::SetDefaultConnectParameters(function, VariantText(params));
  });
}

// reserved is logged as the call's one input but is given to neither way of answering.
int32_t WN_CALL WN_GetProxySettings(VARIANT* settings, int32_t reserved) {
  return Guarded<int32_t>(0, [&, function = __func__] {
    Answer answer = standin::Query(
        Call(function, {reserved}), kNoAnswer,
        [](ScriptedAnswers* answers) { return answers->proxy(); }, standin::ProxySettings);
    return Reply(answer, settings, 0);
  });
}

// The password is logged only through PasswordPlaceholder. The PasswordCheck is shared, so it
// stays alive for the effect that runs after return; the second callback hands it the account's
// password whenever an account is given.
WN_CommandId WN_CALL WN_LoginComputerAsync(VARIANT email, VARIANT password, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string address = VariantText(email), secret = VariantText(password);
    auto check = std::make_shared<standin::PasswordCheck>(secret);
    return standin::StartRequest(
        Call(function, {address, standin::PasswordPlaceholder(secret), reserved}),
        [address, check](World* world) {
          return standin::LoginComputer(world, address, check.get());
        },
        [check](const std::optional<standin::Account>& account) {
          if (account)
            check->Matches(account->password);
        });
  });
}

// reserved is logged only; the effect gets just the computer id.
WN_CommandId WN_CALL WN_LogoutComputerAsync(VARIANT id_comp, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp);
    return standin::StartRequest(Call(function, {comp, reserved}), [=](World* world) {
      return standin::LogoutComputer(world, comp);
    });
  });
}

// The effect captures copies of comp and text by value.
WN_CommandId WN_CALL WN_SetComputerNameAsync(VARIANT id_comp, VARIANT name, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), text = VariantText(name);
    return standin::StartRequest(Call(function, {comp, text, reserved}), [=](World* world) {
      return standin::NameComputer(world, comp, text);
    });
  });
}

// Three texts and reserved are logged, and the three texts go to the effect.
WN_CommandId WN_CALL WN_SetDeviceDescriptionAsync(VARIANT id_comp, VARIANT id_device,
                                                  VARIANT description, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device),
                      text = VariantText(description);
    return standin::StartRequest(Call(function, {comp, device, text, reserved}), [=](World* world) {
      return standin::SetDeviceDescription(world, comp, device, text);
    });
  });
}

// lock is passed on to LockDevice as received, with no reading of its value here.
WN_CommandId WN_CALL WN_LockDeviceAsync(VARIANT id_comp, VARIANT id_device, int32_t lock,
                                        int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device);
    return standin::StartRequest(Call(function, {comp, device, lock, reserved}), [=](World* world) {
      return standin::LockDevice(world, comp, device, lock);
    });
  });
}

// The connection parameters travel as the text that was received; reserved stays in the log.
WN_CommandId WN_CALL WN_ConnectDeviceAsync(VARIANT id_comp, VARIANT id_device, VARIANT params,
                                           int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device),
                      text = VariantText(params);
    return standin::StartRequest(Call(function, {comp, device, text, reserved}), [=](World* world) {
      return standin::ConnectDevice(world, comp, device, text);
    });
  });
}

// Only the two ids reach the effect.
WN_CommandId WN_CALL WN_DisconnectDeviceAsync(VARIANT id_comp, VARIANT id_device,
                                              int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device);
    return standin::StartRequest(Call(function, {comp, device, reserved}), [=](World* world) {
      return standin::DisconnectDevice(world, comp, device);
    });
  });
}

// The new parameters are passed as the text that was received, like those of
// WN_ConnectDeviceAsync.
WN_CommandId WN_CALL WN_ChangeExistingConnectionParametersAsync(VARIANT id_comp, VARIANT id_device,
                                                                VARIANT params, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device),
                      text = VariantText(params);
    return standin::StartRequest(Call(function, {comp, device, text, reserved}), [=](World* world) {
      return standin::ChangeConnectionParameters(world, comp, device, text);
    });
  });
}

// Both ids are logged and copied into the effect.
WN_CommandId WN_CALL WN_ForgetConnectionAsync(VARIANT id_comp, VARIANT id_device,
                                              int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device);
    return standin::StartRequest(Call(function, {comp, device, reserved}), [=](World* world) {
      return standin::ForgetConnection(world, comp, device);
    });
  });
}

// The port name is passed as text to SetComportName.
WN_CommandId WN_CALL WN_SetComportNameAsync(VARIANT id_comp, VARIANT id_device, VARIANT name,
                                            int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device),
                      text = VariantText(name);
    return standin::StartRequest(Call(function, {comp, device, text, reserved}), [=](World* world) {
      return standin::SetComportName(world, comp, device, text);
    });
  });
}

// The proxy settings reach the effect as text; reserved is logged only.
WN_CommandId WN_CALL WN_SetProxySettingsAsync(VARIANT settings, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string text = VariantText(settings);
    return standin::StartRequest(Call(function, {text, reserved}), [=](World* world) {
      return standin::SetProxySettings(world, text);
    });
  });
}

// The invitee's address is logged with the ids and copied into the effect.
WN_CommandId WN_CALL WN_MakeInviteAsync(VARIANT id_comp, VARIANT id_device, VARIANT email,
                                        int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string comp = VariantText(id_comp), device = VariantText(id_device),
                      address = VariantText(email);
    return standin::StartRequest(
        Call(function, {comp, device, address, reserved}),
        [=](World* world) { return standin::MakeInvite(world, comp, device, address); });
  });
}

// The invite id alone reaches the effect.
WN_CommandId WN_CALL WN_AcceptInviteAsync(VARIANT id_invite, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string invite = VariantText(id_invite);
    return standin::StartRequest(Call(function, {invite, reserved}), [=](World* world) {
      return standin::AcceptInvite(world, invite);
    });
  });
}

// Like accepting, deleting gets only the invite id; 0 is returned when the request was not started
// or something threw.
WN_CommandId WN_CALL WN_DeleteInviteAsync(VARIANT id_invite, int32_t reserved) {
  return Guarded<WN_CommandId>(0, [&, function = __func__] {
    const std::string invite = VariantText(id_invite);
    return standin::StartRequest(Call(function, {invite, reserved}), [=](World* world) {
      return standin::DeleteInvite(world, invite);
    });
  });
}

}  // extern "C"

/*
 * Parses the "answers" object of a scenario into ScriptedAnswers and serves scripted replies from
 * it. Parse checks every name against kMembers, then runs each present member's reader in table
 * order into a fresh object. That object is moved into the output only when every reader succeeds.
 * Request entries are further limited to the library's command-id functions, taken from
 * wirenestdk.h. The lookups return nothing for an unscripted member and a fixed fallback for a
 * missing key. NextIsOk and NextStatus step through their lists and then repeat the last item.
 */
#include "wirenest/standin/scripted_answers.h"

#include <algorithm>

#include "wirenest/standin/json_fields.h"
#include "wirenestdk.h"

namespace standin {

namespace {

using Answers = std::map<std::string, Answer>;

// The keys allowed inside one request; the null ends the list for CheckMemberNames.
const char* const kRequestMembers[] = {"id", "answer", "batches", "drains", "delay_ms", nullptr};

// The asynchronous requests: the library's functions that return a command
// id, picked from its list by their result type.
#define WN_REQUEST_NAME(result, name, parameters) WN_REQUEST_NAME_##result(name)
// WN_REQUEST_NAME pastes the result type onto WN_REQUEST_NAME_: functions returning int32_t expand
// to nothing, and those returning WN_CommandId expand to their quoted name and a comma, so
// kRequestFunctions lists only the command-id functions, ended by nullptr.
#define WN_REQUEST_NAME_int32_t(name)
#define WN_REQUEST_NAME_WN_CommandId(name) #name,
const char* const kRequestFunctions[] = {WN_FUNCTION_MAP(WN_REQUEST_NAME) nullptr};
#undef WN_REQUEST_NAME_WN_CommandId
#undef WN_REQUEST_NAME_int32_t
#undef WN_REQUEST_NAME

// Lets CheckMemberNames walk both a plain list of names and a table of rows with a `name` field.
const char* NameOf(const char* name) { return name; }
template <typename Row>
const char* NameOf(const Row& row) {
  return row.name;
}

// `known` ends with a row without a name.
template <typename Row>
bool CheckMemberNames(const Json::Value& object, const std::string& path, const Row* known,
                      const char* what, std::string* error) {
  // A linear search for each name; the first unknown one fails with its full path, e.g.
  // "answers.bogus is not a scripted answer".
  for (const std::string& name : object.getMemberNames()) {
    const Row* row = known;
    while (NameOf(*row) && name != NameOf(*row))
      ++row;
    if (!NameOf(*row)) {
      *error = MemberPath(path, name) + " is not " + what;
      return false;
    }
  }
  return true;
}

bool ReadPair(const Json::Value& value, const std::string& path, Answer* out, std::string* error) {
  if (!value.isArray() || value.size() != 2 || !value[0].isInt() || !value[1].isString()) {
    *error = path + " must be [int, string]";
    return false;
  }
  out->result = value[0].asInt();
  out->text = value[1].asString();
  return true;
}

bool ReadAnswers(const Json::Value& value, const std::string& path, Answers* out,
                 std::string* error) {
  if (!RequireObject(value, path, error))
    return false;
  // operator[] makes the entry before it is read, so a failure leaves a partly filled map, which
  // Parse then discards.
  for (const std::string& key : value.getMemberNames())
    if (!ReadPair(value[key], MemberPath(path, key), &(*out)[key], error))
      return false;
  return true;
}

bool ReadDeviceAnswers(const Json::Value& value, const std::string& path,
                       std::map<std::string, Answers>* out, std::string* error) {
  if (!RequireObject(value, path, error))
    return false;
  for (const std::string& id_comp : value.getMemberNames())
    if (!ReadAnswers(value[id_comp], MemberPath(path, id_comp), &(*out)[id_comp], error))
      return false;
  return true;
}

bool ReadDrains(const Json::Value& value, const std::string& path, std::vector<Drain>* out,
                std::string* error) {
  if (!value.isArray()) {
    *error = path + " must be a list of lists of strings";
    return false;
  }
  // Each element must itself be a list of strings, read by ReadStrings into one Drain.
  for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
    Drain drain;
    if (!ReadStrings(value[i], ElementPath(path, i), &drain, error))
      return false;
    out->push_back(drain);
  }
  return true;
}

bool ReadIsOk(const Json::Value& value, const std::string& path, std::vector<int32_t>* out,
              std::string* error) {
  // A lone int is taken as a one-item list. An empty list is refused, so a scripted is_ok_ always
  // has an item for Successive to return.
  if (value.isInt()) {
    out->push_back(value.asInt());
    return true;
  }
  if (!value.isArray() || value.empty()) {
    *error = path + " must be an int or a non-empty list of ints";
    return false;
  }
  for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
    int32_t result;
    if (!ReadInt(value[i], ElementPath(path, i), &result, error))
      return false;
    out->push_back(result);
  }
  return true;
}

// Null stands for a status without text, which NextStatus answers with {0, ""}.
bool ReadStatusItem(const Json::Value& value, std::vector<std::optional<std::string>>* out) {
  if (value.isNull()) {
    out->push_back(std::nullopt);
    return true;
  }
  if (!value.isString())
    return false;
  out->push_back(value.asString());
  return true;
}

bool ReadStatus(const Json::Value& value, const std::string& path,
                std::vector<std::optional<std::string>>* out, std::string* error) {
  // A non-array is read as one item; an array must be non-empty, and reading stops at its first
  // element that is neither a string nor null.
  bool ok = value.isArray() ? !value.empty() : ReadStatusItem(value, out);
  for (Json::ArrayIndex i = 0; ok && value.isArray() && i < value.size(); ++i)
    ok = ReadStatusItem(value[i], out);
  if (!ok)
    *error = path + " must be a string, null or a non-empty list of them";
  return ok;
}

bool ReadRequest(const Json::Value& value, const std::string& path, ScriptedRequest* out,
                 std::string* error) {
  // Unknown members fail before any member is read.
  if (!RequireObject(value, path, error) ||
      !CheckMemberNames(value, path, kRequestMembers, "a member of a request", error))
    return false;
  if (value.isMember("id")) {
    uint32_t id = 0;
    if (!ReadUint(value, path, "id", &id, error))
      return false;
    out->id = id;
  }
  // Kept as raw JSON; nothing here checks its shape.
  if (value.isMember("answer"))
    out->answer = value["answer"];
  if (value.isMember("batches") &&
      !ReadStrings(value["batches"], MemberPath(path, "batches"), &out->batches, error))
    return false;
  // Emplaced before reading, so an empty list still counts as scripted drains, unlike an absent
  // member.
  if (value.isMember("drains")) {
    out->drains.emplace();
    if (!ReadDrains(value["drains"], MemberPath(path, "drains"), &*out->drains, error))
      return false;
  }
  // Read without an isMember check, unlike id, so ReadUint decides what an absent delay_ms gives;
  // its result is the request's result.
  return ReadUint(value, path, "delay_ms", &out->delay_ms, error);
}

bool ReadRequests(const Json::Value& value, const std::string& path,
                  std::map<std::string, ScriptedRequest>* out, std::string* error) {
  // Keys must be names from kRequestFunctions, so only command-id functions can be scripted as
  // requests.
  if (!RequireObject(value, path, error) ||
      !CheckMemberNames(value, path, kRequestFunctions, "an asynchronous request", error))
    return false;
  for (const std::string& function : value.getMemberNames())
    if (!ReadRequest(value[function], MemberPath(path, function), &(*out)[function], error))
      return false;
  return true;
}

template <typename T, typename Reader>
bool ReadInto(const Json::Value& value, const std::string& path, T* out, std::string* error,
              Reader read) {
  return read(value, path, out, error);
}

// For optional members: read into a value-initialized temporary, and set the optional only on
// success, so a failed read leaves it as it was.
template <typename T, typename Reader>
bool ReadInto(const Json::Value& value, const std::string& path, std::optional<T>* out,
              std::string* error, Reader read) {
  T read_value{};
  if (!read(value, path, &read_value, error))
    return false;
  *out = read_value;
  return true;
}

// One row's reader: `read` into the member `field` of the answers.
template <auto field, auto read>
bool ReadField(const Json::Value& value, const std::string& path, ScriptedAnswers* answers,
               std::string* error) {
  // `field` points to a member of ScriptedAnswers; the ReadInto overloads choose by whether that
  // member is optional, so one template serves both kinds.
  return ReadInto(value, path, &(answers->*field), error, read);
}

// Gives nullopt when the map was not scripted at all, and not_listed when a scripted map lacks the
// key.
std::optional<Answer> Lookup(const std::optional<Answers>& answers, const std::string& key,
                             const Answer& not_listed) {
  if (!answers)
    return std::nullopt;
  auto found = answers->find(key);
  return found == answers->end() ? not_listed : found->second;
}

// Returns item *calls, clamped to the last item, and stops advancing once the count reaches the
// size. With {1, 0}, calls give 1, 0, 0, 0… Requires a non-empty vector.
template <typename T>
T Successive(const std::vector<T>& items, size_t* calls) {
  const T& item = items[std::min(*calls, items.size() - 1)];
  if (*calls < items.size())
    ++*calls;
  return item;
}

}  // namespace

// One row of kMembers: a top-level key of "answers" and the reader that fills its member.
struct ScriptedAnswers::Member {
  const char* name;
  bool (*read)(const Json::Value& value, const std::string& path, ScriptedAnswers* answers,
               std::string* error);
};

// Read in this order: an error names the first member that fails.
const ScriptedAnswers::Member ScriptedAnswers::kMembers[] = {
    {"is_ok", ReadField<&ScriptedAnswers::is_ok_, ReadIsOk>},
    {"status", ReadField<&ScriptedAnswers::status_, ReadStatus>},
    {"email", ReadField<&ScriptedAnswers::email_, ReadPair>},
    {"version", ReadField<&ScriptedAnswers::version_, ReadPair>},
    {"default_params", ReadField<&ScriptedAnswers::default_params_, ReadPair>},
    {"proxy", ReadField<&ScriptedAnswers::proxy_, ReadPair>},
    {"computer_info", ReadField<&ScriptedAnswers::computer_info_, ReadAnswers>},
    {"computer_lists", ReadField<&ScriptedAnswers::computer_lists_, ReadAnswers>},
    {"device_lists", ReadField<&ScriptedAnswers::device_lists_, ReadAnswers>},
    {"device_info", ReadField<&ScriptedAnswers::device_info_, ReadDeviceAnswers>},
    {"invite_info", ReadField<&ScriptedAnswers::invite_info_, ReadAnswers>},
    {"set_default_params", ReadField<&ScriptedAnswers::set_default_params_, ReadInt>},
    {"set_event_callback", ReadField<&ScriptedAnswers::set_event_callback_, ReadInt>},
    {"enable_events_queue", ReadField<&ScriptedAnswers::enable_events_queue_, ReadInt>},
    {"early_drains", ReadField<&ScriptedAnswers::early_drains_, ReadDrains>},
    {"requests", ReadField<&ScriptedAnswers::requests_, ReadRequests>},
    {nullptr, nullptr},
};

bool ScriptedAnswers::Parse(const Json::Value& answers, ScriptedAnswers* out, std::string* error) {
  if (!RequireObject(answers, "answers", error) ||
      !CheckMemberNames(answers, "answers", kMembers, "a scripted answer", error))
    return false;
  // A fresh object, moved in only on success, so `out`, call counters included, is untouched by a
  // failure.
  ScriptedAnswers parsed;
  for (const Member* member = kMembers; member->name; ++member) {
    if (answers.isMember(member->name) &&
        !member->read(answers[member->name], MemberPath("answers", member->name), &parsed, error))
      return false;
  }
  *out = std::move(parsed);
  return true;
}

std::optional<int32_t> ScriptedAnswers::NextIsOk() {
  if (is_ok_.empty())
    return std::nullopt;
  return Successive(is_ok_, &is_ok_calls_);
}

std::optional<Answer> ScriptedAnswers::NextStatus() {
  if (status_.empty())
    return std::nullopt;
  // A string s answers {1, s}; a null item answers {0, ""}.
  std::optional<std::string> status = Successive(status_, &status_calls_);
  if (!status)
    return Answer{0, ""};
  return Answer{1, *status};
}

std::optional<Answer> ScriptedAnswers::ComputerInfo(const std::string& id_comp) const {
  return Lookup(computer_info_, id_comp, Answer{0, ""});
}

// A filter missing from a scripted map fails with -1, whereas missing computer, device or invite
// info gives 0 and empty text.
std::optional<Answer> ScriptedAnswers::ComputersList(const std::string& filter) const {
  return Lookup(computer_lists_, filter, Answer{-1, ""});
}

std::optional<Answer> ScriptedAnswers::DevicesList(const std::string& id_comp) const {
  return Lookup(device_lists_, id_comp, Answer{-1, ""});
}

std::optional<Answer> ScriptedAnswers::DeviceInfo(const std::string& id_comp,
                                                  const std::string& id_device) const {
  // A missing computer and a missing device both give {0, ""}.
  if (!device_info_)
    return std::nullopt;
  auto computer = device_info_->find(id_comp);
  if (computer == device_info_->end())
    return Answer{0, ""};
  auto device = computer->second.find(id_device);
  return device == computer->second.end() ? Answer{0, ""} : device->second;
}

std::optional<Answer> ScriptedAnswers::InviteInfo(const std::string& id_invite) const {
  return Lookup(invite_info_, id_invite, Answer{0, ""});
}

// Points into requests_ and stays valid while this object lives and requests_ is unchanged.
const ScriptedRequest* ScriptedAnswers::Request(const std::string& function) const {
  auto found = requests_.find(function);
  return found == requests_.end() ? nullptr : &found->second;
}

// A linear scan: every scripted request is compared until one has this id.
bool ScriptedAnswers::IsScriptedId(uint32_t id) const {
  for (const auto& request : requests_)
    if (request.second.id == id)
      return true;
  return false;
}

}  // namespace standin

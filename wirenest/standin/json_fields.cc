/*
 * Reads typed members out of parsed JSON values. Each check either stores the value or writes
 * "<path> must be <what>" to *error and returns false. MemberPath and ElementPath build the dotted
 * and indexed paths these messages name, so a caller reading nested values passes its own path
 * down. The readers that take a key return true and leave *out untouched when the key is absent.
 */
#include "wirenest/standin/json_fields.h"

namespace standin {

namespace {

// Always false, so a check can end in `return Fail(...)` or `ok || Fail(...)`.
bool Fail(const std::string& path, const char* what, std::string* error) {
  *error = path + " must be " + what;
  return false;
}

bool ReadString(const Json::Value& value, const std::string& path, std::string* out,
                std::string* error) {
  if (!value.isString())
    return Fail(path, "a string", error);
  *out = value.asString();
  return true;
}

}  // namespace

std::string MemberPath(const std::string& path, const std::string& key) {
  // An empty path is the top level: MemberPath("", "world") is "world", and MemberPath("world",
  // "local") is "world.local".
  return path.empty() ? key : path + "." + key;
}

std::string ElementPath(const std::string& path, Json::ArrayIndex index) {
  // ElementPath("world.devices", 2) is "world.devices[2]".
  return path + "[" + std::to_string(index) + "]";
}

bool RequireObject(const Json::Value& value, const std::string& path, std::string* error) {
  return value.isObject() || Fail(path, "an object", error);
}

bool RequireArray(const Json::Value& value, const std::string& path, std::string* error) {
  return value.isArray() || Fail(path, "a list", error);
}

bool ReadText(const Json::Value& object, const std::string& path, const char* key, std::string* out,
              std::string* error) {
  if (!object.isMember(key))
    return true;
  return ReadString(object[key], MemberPath(path, key), out, error);
}

bool ReadFlag(const Json::Value& object, const std::string& path, const char* key, bool* out,
              std::string* error) {
  if (!object.isMember(key))
    return true;
  const Json::Value& value = object[key];
  if (!value.isBool())
    return Fail(MemberPath(path, key), "a boolean", error);
  *out = value.asBool();
  return true;
}

bool ReadUint(const Json::Value& object, const std::string& path, const char* key, uint32_t* out,
              std::string* error, uint32_t most) {
  if (!object.isMember(key))
    return true;
  const Json::Value& value = object[key];
  // isUInt refuses negative and fractional numbers; with `most` 10, a value of 11 fails as "...
  // must be a number from 0 to 10".
  if (!value.isUInt() || value.asUInt() > most)
    return Fail(MemberPath(path, key), ("a number from 0 to " + std::to_string(most)).c_str(),
                error);
  *out = value.asUInt();
  return true;
}

bool ReadInt(const Json::Value& value, const std::string& path, int32_t* out, std::string* error) {
  if (!value.isInt())
    return Fail(path, "an int", error);
  *out = value.asInt();
  return true;
}

bool ReadObject(const Json::Value& object, const std::string& path, const char* key,
                Json::Value* out, std::string* error) {
  if (!object.isMember(key))
    return true;
  if (!RequireObject(object[key], MemberPath(path, key), error))
    return false;
  *out = object[key];
  return true;
}

bool ReadStrings(const Json::Value& value, const std::string& path, std::vector<std::string>* out,
                 std::string* error) {
  if (!value.isArray())
    return Fail(path, "a list of strings", error);
  // Collected aside so that *out stays as it was when any element is not a string; an empty list
  // sets *out empty.
  std::vector<std::string> strings;
  for (Json::ArrayIndex i = 0; i < value.size(); ++i) {
    std::string text;
    if (!ReadString(value[i], ElementPath(path, i), &text, error))
      return false;
    strings.push_back(text);
  }
  *out = strings;
  return true;
}

}  // namespace standin

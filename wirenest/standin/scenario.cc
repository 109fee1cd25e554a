/*
 * Turns scenario text, or a file of it, into a Scenario holding a world and scripted answers. The
 * file goes through ReadRegularFile, bounded by kLargestWorldFile, before its JSON is parsed. Both
 * top-level members are optional.
 */
#include "wirenest/standin/scenario.h"

#include "wirenest/standin/files.h"
#include "wirenest/standin/json_fields.h"
#include "wirenest/standin/json_text.h"
#include "wirenest/standin/world_json.h"

namespace standin {

bool ReadScenario(const std::string& path, Scenario* scenario, std::string* error) {
  std::string text;
  return ReadRegularFile(path, "WIRENEST_SCENARIO", kLargestWorldFile, &text, error) ==
             FileRead::kRead &&
         ParseScenario(text, scenario, error);
}

bool ParseScenario(const std::string& text, Scenario* scenario, std::string* error) {
  Json::Value json;
  if (!ParseJson(text, &json, error))
    return false;
  if (!RequireObject(json, "the scenario", error))
    return false;
  // Built apart and moved in only at the end, so a failure leaves `*scenario` as it was.
  Scenario parsed;
  if (json.isMember("world") && !WorldFromJson(json["world"], "world", &parsed.world, error))
    return false;
  if (json.isMember("answers") && !ScriptedAnswers::Parse(json["answers"], &parsed.answers, error))
    return false;
  *scenario = std::move(parsed);
  return true;
}

}  // namespace standin

// The least a listing that does its job can cost: the library calls of
// listing_floor, every computer and device answer parsed with the front
// end's Json::Reader, one MD5 of each device id, and one line per device,
// flushed, that names it: "{computer id}-{digest}\t\t{name}". The whole
// digest is a valid ID_DEVICE without the passes that shorten it into the
// computer's aliases; no computer lines, no escapes, no other member read.
//
//   listing_work_floor local | remote
//
// Exit code 0 when every call answered and every answer parsed, 1 otherwise.
#include <stdio.h>

#include <json/value.h>

#include "frontend/convert/json_reading.h"
#include "frontend/convert/library_value.h"
#include "frontend/devices/md5_hex.h"
#include "listing_calls.h"

namespace {

bool ParseComputer(const VARIANT& info) {
  Json::Value computer;
  return VariantToJson(info, &computer);
}

bool PrintDevice(const std::string& computer_id, const std::string& device_id,
                 const VARIANT& info) {
  Json::Value device;
  if (!VariantToJson(info, &device))
    return false;
  const std::string line =
      computer_id + '-' + Md5Hex(device_id) + "\t\t" + JsonMemberText(device, "name") + '\n';
  fwrite(line.data(), 1, line.size(), stdout);
  return fflush(stdout) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  return RunListing(argc, argv, ListingSteps{ParseComputer, PrintDevice});
}

// The least a listing can cost: the library calls that `show-local` or
// `show-remote` makes, in the same order, with every result changed into
// text, but no aliases, no reading of the device answers and no output.
//
//   listing_floor local | remote
//
// Exit code 0 when every call answered, 1 otherwise.
#include "frontend/convert/library_value.h"
#include "listing_calls.h"

namespace {

bool TakeText(const VARIANT& value) {
  std::string text;
  return VariantToText(value, &text);
}

bool TakeDeviceText(const std::string&, const std::string&, const VARIANT& info) {
  return TakeText(info);
}

}  // namespace

int main(int argc, char** argv) {
  return RunListing(argc, argv, ListingSteps{TakeText, TakeDeviceText});
}

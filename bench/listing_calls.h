// The library calls that `show-local` and `show-remote` make, in the same
// order, for the floors of the listings: what each floor does with the
// answers is its own.
#ifndef WNCTL_BENCH_LISTING_CALLS_H_
#define WNCTL_BENCH_LISTING_CALLS_H_

#include <string>

#include "wirenestdk.h"

struct ListingSteps {
  // A remote computer's answer; the local computer's is always parsed, for its id.
  bool (*take_computer)(const VARIANT& info);
  bool (*take_device)(const std::string& computer_id, const std::string& device_id,
                      const VARIANT& info);
};

// `program local | remote`: exit code 0 when every call answered and every
// step took its answer, 1 otherwise.
int RunListing(int argc, char** argv, const ListingSteps& steps);

#endif  // WNCTL_BENCH_LISTING_CALLS_H_

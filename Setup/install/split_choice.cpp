/*
 * Stateless tests: the version's answer gates the scan of services.
 */
#include "install/split_choice.h"

int SplitsServiceHosts(unsigned major, unsigned build) {
  // Build decides only at major 10: 15062 gives 0.
  return major > 10 || (major == 10 && build >= 15063);
}

int OffersSplitMend(int splits, const SplitService* services, int count) {
  if (!splits) return 0;
  for (int i = 0; i < count; ++i) {
    if (services[i].exists && !services[i].splitDisabled) return 1;
  }
  // Also reached when count is 0.
  return 0;
}

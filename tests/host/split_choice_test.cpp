// When the setup offers to set Windows Mobile Device Center's connection
// services to run together: the Windows versions that split svchost groups,
// and the services' states that leave something to mend.
#include "install/split_choice.h"

#include <gtest/gtest.h>

namespace {

struct VersionRow {
  unsigned major, build;
  int splits;
};

TEST(SplitChoice, SplittingStartsWithWindows10Version1703) {
  const VersionRow kRows[] = {
      {5, 2600, 0},    // XP
      {6, 7601, 0},    // 7, whose build number is above 1703's minor ones
      {6, 9600, 0},    // 8.1
      {10, 14393, 0},  // 10 version 1607
      {10, 15062, 0},
      {10, 15063, 1},  // 10 version 1703
      {10, 19043, 1},
      {10, 22000, 1},  // 11
      {11, 0, 1},
  };
  for (const VersionRow& row : kRows) {
    EXPECT_EQ(row.splits, SplitsServiceHosts(row.major, row.build))
        << row.major << "." << row.build;
  }
}

struct StateRow {
  const char* name;
  int splits;
  SplitService services[kSplitServiceCount];
  int offers;
};

TEST(SplitChoice, OffersWhenAServiceThatExistsLacksTheValue) {
  const StateRow kRows[] = {
      {"both lack it", 1, {{1, 0}, {1, 0}}, 1},
      {"one lacks it", 1, {{1, 1}, {1, 0}}, 1},
      {"the other lacks it", 1, {{1, 0}, {1, 1}}, 1},
      {"only one exists, lacking it", 1, {{0, 0}, {1, 0}}, 1},
      {"both set", 1, {{1, 1}, {1, 1}}, 0},
      {"the one that exists is set", 1, {{1, 1}, {0, 0}}, 0},
      {"none exists", 1, {{0, 0}, {0, 0}}, 0},
      {"older Windows", 0, {{1, 0}, {1, 0}}, 0},
  };
  for (const StateRow& row : kRows) {
    EXPECT_EQ(row.offers,
              OffersSplitMend(row.splits, row.services, kSplitServiceCount))
        << row.name;
  }
}

}  // namespace

#include "names.h"

#include <string.h>

int SameName(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    if (LowerAscii(*a) != LowerAscii(*b)) return 0;
  }
  return *a == *b;
}

static int Smallest(int a, int b) { return a < b ? a : b; }

int NameDistance(const char* a, const char* b) {
  int la = (int)strlen(a);
  int lb = (int)strlen(b);
  if (la > kLongestName || lb > kLongestName) return kFarName;
  // Rows of the optimal string alignment table, three kept for the swaps.
  int before[kLongestName + 1];
  int previous[kLongestName + 1];
  int current[kLongestName + 1];
  for (int j = 0; j <= lb; ++j) previous[j] = j;
  before[0] = 0;
  for (int i = 1; i <= la; ++i) {
    current[0] = i;
    for (int j = 1; j <= lb; ++j) {
      int differ = LowerAscii(a[i - 1]) != LowerAscii(b[j - 1]);
      int best = Smallest(previous[j] + 1, current[j - 1] + 1);
      best = Smallest(best, previous[j - 1] + differ);
      if (i > 1 && j > 1 && LowerAscii(a[i - 1]) == LowerAscii(b[j - 2]) &&
          LowerAscii(a[i - 2]) == LowerAscii(b[j - 1])) {
        best = Smallest(best, before[j - 2] + 1);
      }
      current[j] = best;
    }
    memcpy(before, previous, sizeof(int) * (lb + 1));
    memcpy(previous, current, sizeof(int) * (lb + 1));
  }
  return previous[lb];
}

int NearestNames(const char* name, const char* const* names, int count,
                 const char* picks[3]) {
  int length = (int)strlen(name);
  int reach = length <= 4 ? 1 : (length <= 9 ? 2 : 3);
  int best = reach + 1;
  int found = 0;
  for (int i = 0; i < count; ++i) {
    int distance = NameDistance(name, names[i]);
    if (distance == 0 || distance > reach) continue;
    if (distance < best) {
      best = distance;
      found = 0;
    }
    if (distance == best) {
      // The same name may stand in the list more than once (keys of one
      // name in several sections).
      int seen = 0;
      for (int k = 0; k < found && k < 3; ++k) {
        if (SameName(picks[k], names[i])) seen = 1;
      }
      if (seen) continue;
      if (found < 3) picks[found] = names[i];
      ++found;
    }
  }
  return found <= 3 ? found : 0;
}

int NumberedKey(const char* key, const char* stem) {
  size_t stemLength = strlen(stem);
  for (size_t i = 0; i < stemLength; ++i) {
    if (key[i] == '\0' || LowerAscii(key[i]) != LowerAscii(stem[i])) return -1;
  }
  const char* digits = key + stemLength;
  if (digits[0] == '0' && digits[1] == '\0') return 0;
  if (digits[0] < '1' || digits[0] > '9') return -1;
  int number = 0;
  for (const char* p = digits; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9' || number > 100000) return -1;
    number = number * 10 + (*p - '0');
  }
  return number;
}

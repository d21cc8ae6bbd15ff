#include "judgements.h"

#include <stdio.h>
#include <string.h>

#include "install/command_line.h"
#include "ui/banner_layout.h"

int DottedVersion(const char* text, unsigned parts[4]) {
  unsigned got[4] = {0, 0, 0, 0};
  int count = 0;
  const char* p = text;
  for (;;) {
    if (count == 4 || *p < '0' || *p > '9') break;
    unsigned long value = 0;
    while (*p >= '0' && *p <= '9' && value <= 65535) value = value * 10 + (*p++ - '0');
    if (value > 65535) break;
    got[count++] = (unsigned)value;
    if (*p == '\0') {
      for (int i = 0; i < 4; ++i) parts[i] = got[i];
      return 1;
    }
    if (*p++ != '.') break;
  }
  for (int i = 0; i < 4; ++i) parts[i] = 0;
  return 0;
}

int IsPlainDecimal(const char* text) {
  const char* p = text;
  int negative = 0;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p == '\0') return 0;
  long long value = 0;
  for (; *p != '\0'; ++p) {
    if (*p < '0' || *p > '9') return 0;
    value = value * 10 + (*p - '0');
    if (value > 2147483648LL) return 0;
  }
  return negative || value <= 2147483647LL;
}

DescriptionCheck CheckDescriptionFile(const char* directory, const char* name,
                                      unsigned* pathLength) {
  // Quotes around directory, backslash, name.
  *pathLength = (unsigned)(strlen(directory) + strlen(name) + 3);
  if (CheckDescriptionName(name) != kNameOk) return kDescriptionUnsafe;
  // The worker reads the directory into a buffer of kArgumentSize bytes and
  // gives up when it does not fit.
  if (strlen(directory) >= kArgumentSize) return kDescriptionPathTooLong;
  char argument[kArgumentSize];
  NameCheck check = BuildArgument(argument, kArgumentSize, directory, name);
  return check == kNameOk ? kDescriptionOk : kDescriptionPathTooLong;
}

// The banner's layout is the backdrop's own (ui/banner_layout.h).

int DescribeBannerEdge(BannerEdge edge, long long x0, long long y0,
                       long long textWidth, char* message, int size) {
  long long bars = 0;
  long long lines = 0;
  int barsOff = 0;
  int linesOff = 0;
  const char* where = "";
  switch (edge) {
    case kEdgeLeft:
      bars = x0;
      lines = x0 + kBannerLinesLeft;
      barsOff = bars < 0;
      linesOff = lines < 0;
      where = "left of the screen";
      break;
    case kEdgeRight:
      bars = x0 + kBannerBarsWidth;
      lines = x0 + kBannerTextLeft + textWidth;
      barsOff = bars > kCheckScreenWidth;
      linesOff = lines > kCheckScreenWidth;
      where = "past the right edge of a 1024 x 768 screen";
      break;
    case kEdgeTop:
      bars = y0;
      lines = y0 + kBannerLinesTop;
      barsOff = bars < 0;
      linesOff = lines < 0;
      where = "above the screen";
      break;
    case kEdgeBottom:
      bars = y0 + kBannerBarsHeight;
      lines = y0 + kBannerLinesBottom;
      barsOff = bars > kCheckScreenHeight;
      linesOff = lines > kCheckScreenHeight;
      where = "below the bottom of a 1024 x 768 screen";
      break;
  }
  if (!barsOff && !linesOff) return 0;
  const char* verb = (edge == kEdgeLeft || edge == kEdgeTop) ? "start" : "end";
  char axis = (edge == kEdgeLeft || edge == kEdgeRight) ? 'x' : 'y';
  if (barsOff && linesOff) {
    snprintf(message, size,
             "the brand bars %s at %c = %lld and the banner lines at about "
             "%c = %lld, %s",
             verb, axis, bars, axis, lines, where);
  } else if (barsOff) {
    snprintf(message, size, "the brand bars %s at %c = %lld, %s", verb, axis,
             bars, where);
  } else {
    snprintf(message, size, "the banner lines %s at about %c = %lld, %s", verb,
             axis, lines, where);
  }
  return 1;
}

// pe_version EXE: prints the version information of a built exe, read with
// the project's PE reader, one line each: "file A.B.C.D", "product A.B.C.D",
// then "Name=value" for each string in the file's order. tests/release/run
// compares a packaged setup.exe's with what its setup.ini asks for.
// Exit status: 0 read, 1 not a readable exe or no version information.
#include <stdio.h>

#include "pe_file.h"

static void PrintVersion(const char* what, const uint16_t* v) {
  printf("%s %u.%u.%u.%u\n", what, v[0], v[1], v[2], v[3]);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fputs("usage: pe_version EXE\n", stderr);
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(argv[1], &bytes)) {
    fprintf(stderr, "pe_version: cannot read %s\n", argv[1]);
    return 1;
  }
  PeReader reader(bytes);
  PeImage image;
  std::string data;
  PeVersionInfo info;
  std::string error = reader.Parse(&image);
  if (error.empty()) error = reader.ResourceData(kVersionResource, 1, &data);
  if (error.empty()) error = ParseVersionInfo(data, &info);
  if (!error.empty()) {
    fprintf(stderr, "pe_version: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  PrintVersion("file", info.fileVersion);
  PrintVersion("product", info.productVersion);
  for (const auto& s : info.strings) {
    printf("%s=%s\n", s.first.c_str(), s.second.c_str());
  }
  return 0;
}

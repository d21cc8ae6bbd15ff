// Named points on the way to the first page, for the bench's start-up
// timeline. The shipped setup.exe compiles every mark to nothing; the bench
// builds a copy with SETUP_MARKS defined (bench/marks.cpp), which records
// each name with QueryPerformanceCounter's value. That counter runs on one
// clock for every process, so the bench lays the marks beside what it saw
// from outside.
#pragma once

#ifdef SETUP_MARKS
// A point the code has reached.
void Mark(const char* name);
// A message that window procedure `who` is given; the bench's copy marks
// those that show a window coming up and being painted.
void MarkMessage(const char* who, unsigned message);
#else
inline void Mark(const char*) {}
inline void MarkMessage(const char*, unsigned) {}
#endif

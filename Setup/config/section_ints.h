// Integer keys taken from one read of a whole section, where that read
// means what one read per key would. No Windows here, so the host tests hold
// it to the profile functions' rules.
#pragma once

// list is GetPrivateProfileSectionW's answer: entries "name=value", each
// ended by a zero, the list by a second zero. Writes into values the value
// of each of keys[0..count) (0 where absent) and returns 1 when the list
// says each plainly: every entry of one of keys is "name=" and 1 to 9
// decimal digits and comes once (names compared ignoring ASCII case), and
// every other entry's name is letters and digits (not one of keys however
// the profile functions trim it) or starts with ';'. Returns 0, with
// values undefined, for any other list: the caller then reads key by key.
int PlainSectionInts(const wchar_t* list, const char* const* keys, int count,
                     int* values);

// As PlainSectionInts, but a key the list does not hold keeps its value in
// values: a language's variant of a section, read over the base section's
// values, changes only the keys it gives.
int PlainSectionOverrides(const wchar_t* list, const char* const* keys,
                          int count, int* values);

// Whether names (GetPrivateProfileSectionNamesW's answer, a list as above)
// holds name exactly once, ignoring ASCII case: the one-read answer is then
// the section that a read per key would search.
int ListedOnce(const wchar_t* names, const char* name);

// How many times names holds name, ignoring ASCII case.
int TimesListed(const wchar_t* names, const char* name);

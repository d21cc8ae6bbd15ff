#include "name_table.h"

#include "names.h"

// Buckets for up to count names: a power of two, at least twice count.
static unsigned BucketCount(int count) {
  unsigned buckets = 1;
  while (buckets < 2u * (unsigned)count) buckets *= 2;
  return buckets;
}

size_t NameTableBytes(int capacity) {
  return (size_t)capacity * sizeof(NameCount) +
         (size_t)BucketCount(capacity) * sizeof(int);
}

void InitNameTable(NameTable* table, void* storage, int capacity) {
  table->names = (NameCount*)storage;
  table->buckets = (int*)(table->names + capacity);
  table->capacity = capacity;
  ClearNameTable(table, capacity);
}

void ClearNameTable(NameTable* table, int expected) {
  if (expected > table->capacity) expected = table->capacity;
  table->mask = BucketCount(expected) - 1;
  for (unsigned i = 0; i <= table->mask; ++i) table->buckets[i] = -1;
  table->count = 0;
}

// FNV-1a over the scope's bytes and the name's letters in lower case.
static unsigned HashName(int scope, const char* name, int length) {
  unsigned hash = 2166136261u;
  for (int i = 0; i < 4; ++i) {
    hash = (hash ^ (((unsigned)scope >> (8 * i)) & 0xFF)) * 16777619u;
  }
  for (int i = 0; i < length; ++i) {
    hash = (hash ^ (unsigned char)LowerAscii(name[i])) * 16777619u;
  }
  return hash;
}

static int SameSpan(const NameCount* entry, int scope, const char* name,
                    int length) {
  if (entry->scope != scope || entry->length != length) return 0;
  for (int i = 0; i < length; ++i) {
    if (LowerAscii(entry->name[i]) != LowerAscii(name[i])) return 0;
  }
  return 1;
}

const NameCount* FindName(const NameTable* table, int scope, const char* name,
                          int length) {
  if (table->count == 0) return NULL;
  int i = table->buckets[HashName(scope, name, length) & table->mask];
  for (; i >= 0; i = table->names[i].next) {
    if (SameSpan(&table->names[i], scope, name, length)) return &table->names[i];
  }
  return NULL;
}

const NameCount* CountName(NameTable* table, int scope, const char* name,
                           int length) {
  int* bucket = &table->buckets[HashName(scope, name, length) & table->mask];
  for (int i = *bucket; i >= 0; i = table->names[i].next) {
    if (SameSpan(&table->names[i], scope, name, length)) {
      ++table->names[i].count;
      return &table->names[i];
    }
  }
  if (table->count >= table->capacity) return NULL;
  NameCount* entry = &table->names[table->count];
  entry->name = name;
  entry->length = length;
  entry->scope = scope;
  entry->count = 1;
  entry->next = *bucket;
  *bucket = table->count++;
  return entry;
}

#pragma once
// Numbers the game reads back from the settings store and then uses as an
// index, a count or a file number. The store hands back any int a damaged or
// edited file holds; one outside its range is replaced before use.
#include <string>

// The int under `key` (`unset` when there is none), or `fallback` with a log
// line when it lies outside lo..hi.
int readStoredInt(const std::string& key, int unset, int lo, int hi, int fallback);

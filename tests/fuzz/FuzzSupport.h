#pragma once
// What every fuzz target shares: a quiet engine set up once per process and
// a private scratch folder for loaders that read files. The same target
// source builds as a libFuzzer program (fuzz preset) and as a plain test
// that replays its seeds and kept inputs (test preset).
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// Log lines kept but not printed, picture sizes from an empty table, a fixed
// clock and random seed. Safe to call on every input.
void setUpEngine();

// The process's scratch folder (made on first use, removed at exit).
const std::string& scratchDir();
// Writes the bytes to `name` in the scratch folder; its full path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);
// Empties the scratch folder.
void clearScratch();

// What each input leaves behind goes: autoreleased objects, the caches the
// loaders fill, the log lines.
void releaseAfterInput();

}  // namespace fuzzing

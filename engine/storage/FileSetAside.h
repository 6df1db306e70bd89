#pragma once
// Moves a file that can't be used out of the way instead of deleting it, so whatever it still
// holds can be recovered by hand.
#include <filesystem>

namespace engine {

// Renames `file` (and its "-wal" / "-shm" companions, when present) to
// "<file>.corrupt-<yyyyMMdd-HHmmss>[-n]". Returns the new name of `file`, or an empty path
// when nothing was there or the rename failed (the reason is logged).
std::filesystem::path SetFileAside(const std::filesystem::path& file);

}  // namespace engine

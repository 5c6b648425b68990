#pragma once
// The move to the freedesktop trash for a name that Qt's file names cannot
// carry: bytes that are not valid in the host's encoding (a folder or file
// copied from a Windows share, named in Latin-1). Used by MoveToTrash only.

#include <string>

#include "platform/Result.h"

namespace platform {

// Whether Qt's file functions reach `path` as it is (its bytes survive the
// conversion to a QString and back).
bool QtCarriesPath(const std::string& path);

// Moves `path` (a file or a folder) by its bytes into the trash of its volume:
// `homeTrash` (whose files/ and info/ folders exist) when the path lies on
// the volume of the home trash, else ".Trash-<uid>" at the top of the path's
// volume. Its description (the .trashinfo, the original path percent-encoded
// as the specification asks) is written and synced first, under a name
// reserved for it; the entry is moved only then, and the description removed
// again when the move fails, so no entry is in the trash without a complete
// description.
Result MoveToTrashByName(const std::string& path, const std::string& homeTrash);

}  // namespace platform

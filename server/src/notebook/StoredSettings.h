#pragma once

#include "notebook/RevisionScheduler.h"
#include "store/Store.h"

namespace server::notebook {

// The revision settings as the setting table gives them now (notebook.retention,
// notebook.daily-cap, notebook.longest-interval); a missing or unusable value keeps its default.
RevisionSettings storedRevisionSettings(store::Store& store);

}  // namespace server::notebook

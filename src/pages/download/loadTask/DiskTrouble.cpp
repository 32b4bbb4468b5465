/*
 * Sorts errno values into the troubles that stop a download, and supplies the message for them.
 */
#include "pages/download/loadTask/DiskTrouble.h"

#include <cerrno>

namespace pages::download::loadTask {

DiskTrouble DiskTroubles::of(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return DiskTrouble::Full;
        case EROFS:
        case EACCES:
        case EPERM:
            return DiskTrouble::ReadOnly;
        default:
            // FileLoader tries again later on None instead of stopping the queue; EIO, for
            // example, ends here.
            return DiskTrouble::None;
    }
}

std::string_view DiskTroubles::textOf(DiskTrouble trouble) {
    switch (trouble) {
        case DiskTrouble::Full:
            return FULL_TEXT;
        case DiskTrouble::ReadOnly:
            return READ_ONLY_TEXT;
        default:
            // None has no message, so the text is empty.
            return {};
    }
}

}  // namespace pages::download::loadTask

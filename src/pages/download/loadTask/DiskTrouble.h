#pragma once
// A download that cannot be stored: the storage volume is full (or the file too large for
// it), or the download folders cannot be written. The download stops and the pupil is told
// why with these texts.

#include <string_view>

namespace pages::download::loadTask {

enum class DiskTrouble { None, Full, ReadOnly };

class DiskTroubles {
public:
    static constexpr std::string_view FULL_TEXT = "存储空间不足，下载已暂停";
    static constexpr std::string_view READ_ONLY_TEXT = "下载文件夹无法写入";

    // From the errno of a file operation that failed: ENOSPC, EDQUOT and EFBIG are Full;
    // EROFS, EACCES and EPERM ReadOnly; anything else None (a passing fault).
    static DiskTrouble of(int error);
    static std::string_view textOf(DiskTrouble trouble);
};

}  // namespace pages::download::loadTask

#pragma once

#include <string_view>

namespace common::popup {

// The fixed texts of the message popups.
class TextLibrary {
public:
    static constexpr std::string_view NO_USER_NAME = "请填写名称";
    static constexpr std::string_view NO_USER_PASSWORD = "请填写密码";
    static constexpr std::string_view INVALID_USER_PASSED = "两次输入的密码不相同";
    static constexpr std::string_view INVALID_USER_NAME = "无效用户名";
    static constexpr std::string_view INVALID_USER_PASSWORD = "无效密码";
    static constexpr std::string_view LOGIN_SUCCESSED = "欢迎回来";
    static constexpr std::string_view LOGIN_FAILED = "登录失败！请检查用户名或密码";
    // The only text shown in the striking popup.
    static constexpr std::string_view ADDED_TO_NOTEPAD = "已加入题目到错题本";
};

}  // namespace common::popup

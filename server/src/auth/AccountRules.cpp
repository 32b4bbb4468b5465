/*
 * Checks names and passwords by one shared routine that returns the first refusal text that
 * applies, or nothing for an acceptable value.
 */
#include "auth/AccountRules.h"

#include "util/Utf8.h"

namespace server::auth {

namespace {

std::optional<std::string> check(std::string_view value, const char* empty, const char* invalid,
                                 const char* tooLong) {
    if (value.empty()) {
        return empty;
    }
    // The limit counts characters, not bytes, so 16 Chinese characters pass although they take 48
    // bytes in UTF-8. Text whose length can't be determined is refused as invalid.
    auto length = util::Utf8::length(value);
    if (!length || util::Utf8::hasBlankOrControl(value)) {
        return invalid;
    }
    if (*length > AccountRules::LONGEST) {
        return tooLong;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> AccountRules::checkName(std::string_view name) {
    return check(name, "请填写名称", "无效用户名", "用户名不能超过16个字符");
}

std::optional<std::string> AccountRules::checkPassword(std::string_view password) {
    return check(password, "请填写密码", "无效密码", "密码不能超过16个字符");
}

bool AccountRules::couldExist(std::string_view name, std::string_view password) {
    return !checkName(name) && !checkPassword(password);
}

}  // namespace server::auth

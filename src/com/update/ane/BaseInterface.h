#pragma once
// The base of the update extension's call wrappers: the extension context they
// call, and the names of the extension's commands. The application calls
// "ane_update" and can call "ane_getDeviceId"; the other names belong to the
// extension and are never called here.

#include <string>
#include <string_view>
#include <vector>

namespace com::update::ane {

class ExtensionContext;

class BaseInterface {
public:
    static constexpr std::string_view ANE_INIT = "ane_init";
    static constexpr std::string_view ANE_LOGIN = "ane_login";
    static constexpr std::string_view ANE_LOGINOUT = "ane_loginout";
    static constexpr std::string_view ANE_EXIT = "ane_exit";
    static constexpr std::string_view ANE_UCENTER = "ane_ucenter";
    static constexpr std::string_view ANE_SHOWALERT = "ane_showAlert";
    static constexpr std::string_view ANE_FLOAT = "ane_float";
    static constexpr std::string_view ANE_UPDATE = "ane_update";
    static constexpr std::string_view ANE_GETDEVICEID = "ane_getDeviceId";

    // The context may be null (the extension is missing): calls then do nothing.
    explicit BaseInterface(ExtensionContext* context);
    virtual ~BaseInterface();
    BaseInterface(const BaseInterface&) = delete;
    BaseInterface& operator=(const BaseInterface&) = delete;

    ExtensionContext* context() const { return context_; }
    // Forgets the context (its owner releases it).
    void release() { context_ = nullptr; }

protected:
    void call(std::string_view command, const std::vector<std::string>& arguments) const;

private:
    ExtensionContext* context_;
};

}  // namespace com::update::ane

#pragma once
// The login history "lgn": one UserData per user who has logged in on this device, in
// the order of their first login (a user who logs in again keeps that place).
//
//   userLogin ........... finds or appends the user's record, fills it, remembers the
//                         password and makes the user the current one
//   getLatestUsers ...... at most three, the last record first
//   deleteUser .......... every record of that ID, and the remembered password
//   current user ........ the user signed in during this run (none at every start);
//                         not stored
//   go-to page .......... where a login leads, "library.Page" unless set; not stored
//
// Passwords are kept only in the platform's credential store, under the key
// "lgn/<ID>", never in the table file, a trace or the screen. Where the store is
// unavailable a login still counts; its password is simply not remembered.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "orvex/data/cache/CacheTable.h"
#include "pages/login/data/UserData.h"
#include "platform/secrets/CredentialStore.h"

namespace pages::login::data {

class LogTable : public orvex::data::cache::CacheTable {
public:
    static constexpr const char* NAME = "lgn";
    static constexpr const char* DEFAULT_GOTO_PAGE = "library.Page";
    static constexpr std::size_t LATEST_USERS = 3;

    explicit LogTable(const std::string& name);
    // A table in a folder of its own (tests, tools).
    LogTable(const std::string& name, const std::filesystem::path& folder);

    // The table of the process, opened (and read) on first use.
    static LogTable* instance();

    // Returns whether the password was remembered.
    bool userLogin(int ID, const std::string& name, const std::string& password, int sex, int school,
                   int grade, const std::string& picture, int disabled);

    std::shared_ptr<UserData> getCurrentUser() const { return currentUser_; }
    void clearcurrentUser() { currentUser_.reset(); }

    const std::string& getgotopageTemplate() const { return gotoPage_; }
    void setgotopageTemplate(const std::string& templateName) { gotoPage_ = templateName; }

    std::vector<std::shared_ptr<UserData>> getLatestUsers() const;
    // The first record of that ID, or none.
    std::shared_ptr<UserData> findUser(int ID) const;

    // Removes every record of that ID and the password remembered for it.
    void deleteUser(int ID);

    // The password remembered for the user; none when nothing is remembered or the
    // credential store cannot be reached.
    std::optional<std::string> readPassword(int ID);

    static std::string passwordKey(int ID);

private:
    platform::secrets::CredentialStore store_;
    std::shared_ptr<UserData> currentUser_;
    std::string gotoPage_ = DEFAULT_GOTO_PAGE;
};

}  // namespace pages::login::data

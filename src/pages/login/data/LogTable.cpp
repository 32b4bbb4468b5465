/*
 * Keeps the login history in two places joined by the user ID: the record in the table and the
 * password in store_. userLogin writes to both and deleteUser removes from both. Neither calls
 * save, which is left to the caller, while passwords go to store_ within the call itself.
 */
#include "pages/login/data/LogTable.h"

#include "orvex/data/cache/DataCache.h"
#include "platform/system/Trace.h"

namespace pages::login::data {

using orvex::data::cache::RecordClass;
using platform::secrets::SecretStatus;

LogTable::LogTable(const std::string& name) : CacheTable(name, RecordClass::of<UserData>()) {}

LogTable::LogTable(const std::string& name, const std::filesystem::path& folder)
    : CacheTable(name, RecordClass::of<UserData>(), folder) {}

LogTable* LogTable::instance() {
    return orvex::data::cache::DataCache::instance().getTable<LogTable>(NAME);
}

std::string LogTable::passwordKey(int ID) {
    // ID 42 gives "lgn/42". Storing, reading and removing share this key, so another format would
    // lose touch with passwords already stored.
    return std::string(NAME) + "/" + std::to_string(ID);
}

bool LogTable::userLogin(int ID, const std::string& name, const std::string& password, int sex, int school,
                         int grade, const std::string& picture, int disabled) {
    auto user = findUser(ID);
    // A known user's record is refilled in place; pushing another would give that user two cards.
    if (!user) {
        user = std::make_shared<UserData>();
        push(user);
    }
    user->load(ID, name, sex, school, grade, picture, disabled);
    currentUser_ = user;

    // The record is already filled and current at this point; an empty password only leaves
    // whatever store_ held before untouched.
    if (password.empty())
        return false;
    auto stored = store_.put(passwordKey(ID), password);
    if (!stored.ok()) {
        platform::system::trace("The password of user " + std::to_string(ID) +
                                " is not remembered: " + stored.message);
        return false;
    }
    return true;
}

std::vector<std::shared_ptr<UserData>> LogTable::getLatestUsers() const {
    std::vector<std::shared_ptr<UserData>> latest;
    // Records that are not UserData are skipped without using up a place. Five users pushed as 1
    // to 5 give 5, 4, 3.
    for (auto it = datas().rbegin(); it != datas().rend() && latest.size() < LATEST_USERS; ++it) {
        if (auto user = std::dynamic_pointer_cast<UserData>(*it))
            latest.push_back(std::move(user));
    }
    return latest;
}

std::shared_ptr<UserData> LogTable::findUser(int ID) const {
    for (const auto& record : datas()) {
        auto user = std::dynamic_pointer_cast<UserData>(record);
        if (user && user->ID == ID)
            return user;
    }
    return nullptr;
}

void LogTable::deleteUser(int ID) {
    // Runs backwards because splice shifts the later records down, and a forward loop would step
    // over the next one. The index is signed so that an empty table starts at -1 and ends the
    // loop.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(length()) - 1; i >= 0; --i) {
        auto user = at<UserData>(static_cast<std::size_t>(i));
        if (user && user->ID == ID)
            splice(i, 1);
    }
    // The shared pointer would otherwise keep the deleted user as the current one.
    if (currentUser_ && currentUser_->ID == ID)
        currentUser_.reset();
    auto removed = store_.remove(passwordKey(ID));
    // NotFound is an ordinary outcome for a user whose password was not remembered, so it leaves
    // no trace.
    if (!removed.ok() && removed.status != SecretStatus::NotFound)
        platform::system::trace("The password of user " + std::to_string(ID) +
                                " is not removed: " + removed.message);
}

std::optional<std::string> LogTable::readPassword(int ID) {
    auto read = store_.get(passwordKey(ID));
    if (read.ok())
        return std::move(read.value);
    if (read.status != SecretStatus::NotFound)
        platform::system::trace("The password of user " + std::to_string(ID) +
                                " cannot be read: " + read.message);
    return std::nullopt;
}

}  // namespace pages::login::data

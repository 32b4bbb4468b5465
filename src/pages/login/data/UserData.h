#pragma once
// One user who has logged in on this device: a record of the login history "lgn".
// Only ID and name are used (history cards, the signed-in head); the other fields are
// kept as the login answer gave them.
//
// NOTE: the password is not a field: it lives in the platform's credential store under
// the user's ID (LogTable), so it never reaches lgn.data.

#include <string>
#include <string_view>

#include "orvex/data/cache/CacheRecord.h"
#include "orvex/data/cache/RecordFields.h"

namespace pages::login::data {

class UserData : public orvex::data::cache::CacheRecord<UserData> {
public:
    static constexpr std::string_view ALIAS = "pages.login.data::UserData";

    int ID = 0;           // UserId
    std::string name;     // UserName
    int sex = 0;          // Sex
    int school = 0;       // SchoolsId
    int grade = 0;        // GradeId
    std::string picture;  // PhotoStr
    int disabled = 0;     // IsDisabled

    void load(int id, const std::string& userName, int userSex, int userSchool, int userGrade,
              const std::string& userPicture, int userDisabled);

    void fields(orvex::data::cache::RecordFields& fields) override;
};

}  // namespace pages::login::data

/*
 * Fills a history record from login values and names its fields for the table. LogTable calls load
 * for new and known users alike, so each login overwrites all the fields.
 */
#include "pages/login/data/UserData.h"

namespace pages::login::data {

void UserData::load(int id, const std::string& userName, int userSex, int userSchool, int userGrade,
                    const std::string& userPicture, int userDisabled) {
    ID = id;
    name = userName;
    sex = userSex;
    school = userSchool;
    grade = userGrade;
    picture = userPicture;
    disabled = userDisabled;
}

// A new member has to be added both here and in load.
void UserData::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("ID", ID);
    fields.field("name", name);
    fields.field("sex", sex);
    fields.field("school", school);
    fields.field("grade", grade);
    fields.field("picture", picture);
    fields.field("disabled", disabled);
}

}  // namespace pages::login::data

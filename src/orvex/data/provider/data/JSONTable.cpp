/*
 * Serves, replaces and prunes cached answers by walking the inherited record list from the front,
 * so a lookup costs time in proportion to the list. Lookups pass over timed-out records without
 * removing them. Both kinds of removal go through removeIf, which differs only in the predicate it
 * is given.
 */
#include "orvex/data/provider/data/JSONTable.h"

#include <utility>

namespace orvex::data::provider::data {

JSONTable::JSONTable(const std::string& name) : CacheTable(name, cache::RecordClass::of<JSONData>()) {}

std::shared_ptr<JSONData> JSONTable::search(const std::string& token, const std::string& method,
                                            const std::string& parameter) const {
    for (const auto& entry : datas()) {
        auto record = std::dynamic_pointer_cast<JSONData>(entry);
        if (record && !record->isTimeOut() && record->compare(token, method, parameter)) {
            return record;
        }
    }
    return nullptr;
}

void JSONTable::cache(const std::string& token, const std::string& method, const std::string& parameter,
                      std::shared_ptr<const nlohmann::ordered_json> answer) {
    for (const auto& entry : datas()) {
        auto record = std::dynamic_pointer_cast<JSONData>(entry);
        if (record && record->compare(token, method, parameter)) {
            // Moving inside the loop is sound because the return follows at once.
            record->data = std::move(answer);
            return;
        }
    }
    // Sweeping reorders and shrinks the list, so it must wait until the loop over it has ended.
    sweep();
    auto record = std::make_shared<JSONData>();
    record->load(token, method, parameter, std::move(answer));
    push(std::move(record));
}

void JSONTable::forget(std::string_view method) {
    removeIf([method](const JSONData& record) { return record.method == method; });
}

void JSONTable::sweep() {
    removeIf([](const JSONData& record) { return record.isTimeOut(); });
}

template <class Drop>
void JSONTable::removeIf(Drop drop) {
    auto& list = datas();
    // From the end, each removed record is replaced by the list's last record, so
    // removing costs no shifting; the order of the remaining records changes.
    for (std::size_t i = list.size(); i-- > 0;) {
        auto record = std::dynamic_pointer_cast<JSONData>(list[i]);
        // An entry that is not a JSONData is dropped whatever the predicate says.
        if (record && !drop(*record)) {
            continue;
        }
        if (record) {
            record->destroy();
        }
        Record last = std::move(list.back());
        list.pop_back();
        // With [A, B, C] and i = 1, C fills slot 1, already checked; with i = 2 the pop alone
        // suffices.
        if (i < list.size()) {
            list[i] = std::move(last);
        }
    }
}

}  // namespace orvex::data::provider::data

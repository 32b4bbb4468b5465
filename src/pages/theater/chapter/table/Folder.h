#pragma once
// One node of the chapter's topic tree, built from the "$"-separated topic names.
// Used only by the chapter table.
//
//   splitPath ... at the first "$", the text before it names a child folder (the first
//                 child of exactly that name, else a new pure folder); the rest goes on
//                 into it. Without "$", a new child for the topic, even when a child of
//                 that name exists already.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pages::theater::chapter::table {

class Folder final {
public:
    using Json = nlohmann::ordered_json;

    Folder(int ID, std::string name, int depth, std::shared_ptr<const Json> data, Folder* parent);

    int ID;                            // the topic's ID, 0 for a pure folder
    std::string name;                  // one segment of a topic name
    int depth;                         // 0 for the root
    std::shared_ptr<const Json> data;  // the topic entry, the course detail for the root, none for a folder
    Folder* parent;

    bool isTop() const { return parent == nullptr; }
    const std::vector<std::unique_ptr<Folder>>& children() const { return children_; }

    // Files a topic entry below this node under the rest of its name.
    void splitPath(std::string_view path, const std::shared_ptr<const Json>& entry, int topicID);

private:
    Folder* childNamed(std::string_view name) const;
    Folder* append(int ID, std::string name, std::shared_ptr<const Json> entry);

    std::vector<std::unique_ptr<Folder>> children_;
};

}  // namespace pages::theater::chapter::table

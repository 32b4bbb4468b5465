/*
 * Builds a tree from flat topic names: inner segments are shared folders, and the last one becomes
 * a new node carrying the topic.
 */
#include "pages/theater/chapter/table/Folder.h"

#include <utility>

namespace pages::theater::chapter::table {

Folder::Folder(int ID_, std::string name_, int depth_, std::shared_ptr<const Json> data_, Folder* parent_)
    : ID(ID_), name(std::move(name_)), depth(depth_), data(std::move(data_)), parent(parent_) {}

Folder* Folder::childNamed(std::string_view wanted) const {
    for (const auto& child : children_)
        if (child->name == wanted)
            return child.get();
    return nullptr;
}

Folder* Folder::append(int childID, std::string childName, std::shared_ptr<const Json> entry) {
    // Each child is held by its own pointer, so its address survives growth of the vector. The
    // parent links and the returned pointer depend on that.
    children_.push_back(std::make_unique<Folder>(childID, std::move(childName), depth + 1, std::move(entry), this));
    return children_.back().get();
}

void Folder::splitPath(std::string_view path, const std::shared_ptr<const Json>& entry, int topicID) {
    // A loop rather than recursion: a name of many "$" stays cheap.
    Folder* node = this;
    // "A$B$C" finds or creates A, then B inside it, and appends C with the topic's ID. A name
    // ending in "$" gives a leaf with an empty name.
    while (true) {
        const auto separator = path.find('$');
        if (separator == std::string_view::npos) {
            node->append(topicID, std::string(path), entry);
            return;
        }
        const std::string_view head = path.substr(0, separator);
        Folder* next = node->childNamed(head);
        if (!next)
            next = node->append(0, std::string(head), nullptr);
        node = next;
        path.remove_prefix(separator + 1);
    }
}

}  // namespace pages::theater::chapter::table

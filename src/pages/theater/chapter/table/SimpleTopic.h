#pragma once
// A folder row of the chapter list (template "theater.chapter.SimpleTopic"; its data a
// FolderRow): the folder's name at the row's x. It reacts to nothing.

#include "pages/theater/chapter/table/Row.h"

namespace pages::theater::chapter::table {

class SimpleTopic : public Row {
public:
    SimpleTopic();

private:
    void format(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::chapter::table

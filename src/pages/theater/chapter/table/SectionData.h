#pragma once
// A section row's video: the video with its topic and the row's left indentation
// (design pixels). Used only by the chapter table.

#include <string>
#include <utility>

#include "pages/theater/data/_VideoData.h"

namespace pages::theater::chapter::table {

class SectionData final : public pages::theater::data::_VideoData {
public:
    SectionData(double x, int topic, std::string ID, std::string name, int duration, std::string URL1,
                std::string URL2, std::string URL3)
        : _VideoData(topic, std::move(ID), std::move(name), duration, std::move(URL1), std::move(URL2),
                     std::move(URL3)),
          x_(x) {}

    double x() const { return x_; }

private:
    double x_;
};

}  // namespace pages::theater::chapter::table

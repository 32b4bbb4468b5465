#pragma once
// One video together with its topic, as a read-only value: what a section row of the
// chapter table shows and plays. Not a cache record.

#include <string>
#include <utility>

namespace pages::theater::data {

class _VideoData {
public:
    _VideoData(int topic, std::string ID, std::string name, int duration, std::string URL1, std::string URL2,
               std::string URL3)
        : topic_(topic),
          ID_(std::move(ID)),
          name_(std::move(name)),
          duration_(duration),
          URL1_(std::move(URL1)),
          URL2_(std::move(URL2)),
          URL3_(std::move(URL3)) {}
    virtual ~_VideoData() = default;

    int topic() const { return topic_; }  // the topic's ID
    const std::string& ID() const { return ID_; }
    const std::string& name() const { return name_; }
    int duration() const { return duration_; }  // whole seconds
    const std::string& URL1() const { return URL1_; }
    const std::string& URL2() const { return URL2_; }
    const std::string& URL3() const { return URL3_; }

private:
    int topic_;
    std::string ID_;
    std::string name_;
    int duration_;
    std::string URL1_;
    std::string URL2_;
    std::string URL3_;
};

}  // namespace pages::theater::data

#pragma once
// The progress bar of the dashboard (template "theater.play.Duration"), W wide:
//
//   "thtr20" (loaded, total) ... the buffered part "duration3" is W x loaded / total wide
//   "thtr4" (time, duration) ... the played part "duration2" is W x time / duration wide
//   "thtr2" (video ID) ......... a new video: both parts empty, its length unknown, no
//                                example table, no points
//   "thtr7" (length), "plyt4" (example table): remembered; once the video, a length above 0
//                                and the table are all known, the video's examples are drawn
//                                as "theater.play.ExaPoint" at W x time / length (again at
//                                every later "thtr7" or "plyt4")
//   re-laid (window resized) .. the knob measures the track again, both parts keep their
//                                fractions and the points are drawn again at the new W

#include <string>
#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/element/Element.h"
#include "pages/theater/data/ExampleTable.h"
#include "platform/WeakRef.h"

namespace pages::theater::play {

class Duration : public orvex::ui::elements::element::Element {
public:
    static constexpr std::string_view POINT_TEMPLATE = "theater.play.ExaPoint";
    static constexpr std::string_view POINT_NAME = "exaPoint";
    static constexpr std::string_view KNOB_NAME = "pointer";

    Duration();

    const std::string& videoID() const { return videoID_; }
    double length() const { return length_; }

    void updateChildrenWidth() override;

private:
    void buffered(orvex::events::OVEvent& event);
    void played(orvex::events::OVEvent& event);
    void videoStarted(orvex::events::OVEvent& event);
    void lengthKnown(orvex::events::OVEvent& event);
    void examplesParsed(orvex::events::OVEvent& event);
    void drawPoints();
    void removePoints();
    // The part `name` is `fraction` of the bar wide; `shown` keeps the fraction for a re-lay.
    void showPart(std::string_view name, double& shown, double fraction);

    std::string videoID_;
    double length_ = 0;
    double played_ = 0;    // the played part's fraction of the bar
    double buffered_ = 0;  // the buffered part's
    platform::WeakRef<data::ExampleTable> examples_;
};

}  // namespace pages::theater::play

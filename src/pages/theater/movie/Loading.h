#pragma once

#include <string_view>

#include "orvex/events/OVEvent.h"
#include "orvex/ui/elements/picture/Picture.h"

namespace pages::theater::movie {

// The player's busy icon (template "theater.movie.Loading", named "loading", at the centre
// of the player): it removes itself once the stream's buffer is full ("thtr17").
class Loading : public orvex::ui::elements::picture::Picture {
public:
    Loading();

private:
    void bufferFull(orvex::events::OVEvent& event);
};

}  // namespace pages::theater::movie

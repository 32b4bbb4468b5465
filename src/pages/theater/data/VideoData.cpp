/*
 * Copies a `movie` element's attributes into a cache record and lists the same members, each under
 * its own name, for the record code.
 */
#include "pages/theater/data/VideoData.h"

#include "pages/theater/data/VideoPlayXml.h"

namespace pages::theater::data {

// Assigns even the fields whose attribute is missing, so parsing into a used record leaves nothing
// of the former video.
void VideoData::parse(pugi::xml_node movie) {
    ID = movie.attribute("id").value();
    name = movie.attribute("name").value();
    duration = VideoPlayXml::integer(movie.attribute("duration"));
    URL1 = movie.attribute("url1").value();
    URL2 = movie.attribute("url2").value();
    URL3 = movie.attribute("url3").value();
    captions = movie.attribute("captions").value();
}

void VideoData::fields(orvex::data::cache::RecordFields& fields) {
    fields.field("ID", ID);
    fields.field("name", name);
    fields.field("duration", duration);
    fields.field("URL1", URL1);
    fields.field("URL2", URL2);
    fields.field("URL3", URL3);
    fields.field("captions", captions);
}

}  // namespace pages::theater::data

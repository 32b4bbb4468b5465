#pragma once
// The checks both table fuzzers run on the bytes of one table file: it is decoded as the
// login history "lgn" (UserData) and as SampleRecord lists, and whatever decodes must
// come back from encodeFile -> decodeFile as the same payload (the serialiser's text is
// its canonical form), so a saved table reads back as it was.

#include <string_view>

namespace fuzz::support {

// Registers the record classes (once).
void prepareTableClasses();
void checkTableFile(std::string_view bytes);

}  // namespace fuzz::support

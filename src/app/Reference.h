#pragma once
// The application's start-up list: every class of the application that the
// templates name in an extend attribute (or code creates by its dotted name),
// registered once under that name. Add one line per new class in Reference.cpp.
// (The framework's own classes and tags are in orvex/factory/Reference.)

namespace app {

class Reference {
public:
    // Idempotent; Portal calls it when it is created, before any template is instantiated.
    static void registerClasses();
};

}  // namespace app

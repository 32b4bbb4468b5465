#pragma once
// The framework's start-up list: every class, tag and effect of orvex that
// templates and code name, registered once. Add one line per new class in
// Reference.cpp. (The application keeps its own list of its classes.)

namespace orvex::factory {

class Reference {
public:
    // Idempotent; the factory calls it when it is created.
    static void registerClasses();
};

}  // namespace orvex::factory

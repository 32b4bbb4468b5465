/*
 * Turns the command line into one call on Commands and that call's result into the exit status.
 * The command word is compared in turn, with help first and serve as the fall-through, and a
 * std::exception that escapes ends as one line on stderr and status 1.
 */
#include <exception>
#include <iostream>

#include "cli/Arguments.h"
#include "cli/Commands.h"

int main(int argc, char** argv) {
    using server::cli::Arguments;
    using server::cli::Commands;
    try {
        Arguments arguments(argc, argv,
                            {"serve", "seed", "keygen", "sign-release", "setting", "migrate", "help"},
                            {"port", "data", "public-url", "host", "threads", "utc-offset", "demo-name",
                             "demo-password", "font", "workers", "key", "public", "dir", "database", "from"},
                            {"quiet", "help", "test-clock"});
        const std::string& command = arguments.command();
        // Tested before the commands, so seed with the help flag prints the usage and seeds
        // nothing.
        if (command == "help" || arguments.flag("help")) {
            Commands::usage();
            return 0;
        }
        if (command == "seed")
            return Commands::seed(arguments);
        if (command == "keygen")
            return Commands::keygen(arguments);
        if (command == "sign-release")
            return Commands::signRelease(arguments);
        if (command == "setting")
            return Commands::setting(arguments);
        if (command == "migrate")
            return Commands::migrate(arguments);
        // Whatever matched nothing above gets here, serve included; a leftover word ends with
        // status 2 before serve() is called.
        if (!arguments.words().empty()) {
            std::cerr << "unexpected argument " << arguments.words().front() << "\n";
            Commands::usage();
            return 2;
        }
        return Commands::serve(arguments);
    } catch (const std::exception& error) {
        std::cerr << "orbilo-server: " << error.what() << "\n";
        return 1;
    }
}

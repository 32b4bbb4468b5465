#pragma once

#include "cli/Arguments.h"

namespace server::cli {

// The subcommands of orbilo-server; each returns the process exit code.
class Commands {
public:
    static int serve(const Arguments& arguments);
    static int seed(const Arguments& arguments);
    static int keygen(const Arguments& arguments);
    static int signRelease(const Arguments& arguments);
    static int setting(const Arguments& arguments);
    static int migrate(const Arguments& arguments);
    static void usage();
};

}  // namespace server::cli

/*
 * Turns parsed arguments into one run of a subcommand and its exit code: 0 on success, 2 when a
 * required argument is missing or unusable. The helpers at the top resolve the shared settings, an
 * option winning over the environment or the default. serve() is the long-running command, with a
 * second thread that turns a signal into a stop; the others finish their work and return.
 */
#include "cli/Commands.h"

#include <cstdlib>
#include <iostream>
#include <thread>

#include "app/DataFolder.h"
#include "app/SeedRun.h"
#include "app/ServerApp.h"
#include "cli/ShutdownSignal.h"
#include "release/ReleaseSigner.h"
#include "release/SigningKey.h"
#include "seed/DemoCatalogue.h"
#include "seed/FfmpegMediaGenerator.h"
#include "seed/FontLocator.h"
#include "store/StoreLocation.h"
#include "store/postgres/SqliteToPostgres.h"
#include "util/Calendar.h"
#include "util/Log.h"

namespace server::cli {

namespace {

std::filesystem::path dataFolder(const Arguments& arguments) {
    if (auto data = arguments.value("data")) {
        return *data;
    }
    return app::DataFolder::standard();
}

// --database, else ORBILO_DATABASE, else nothing (the data folder's SQLite file).
std::string database(const Arguments& arguments) {
    if (auto given = arguments.value("database")) {
        return *given;
    }
    // An empty variable means the same as an unset one here, since an empty string selects the
    // SQLite file.
    const char* setting = std::getenv("ORBILO_DATABASE");
    return setting != nullptr ? setting : "";
}

int utcOffset(const Arguments& arguments) {
    return arguments.integerOr("utc-offset", util::Calendar::localOffsetMinutes());
}

// An empty variable counts as unset and yields the fallback.
std::string environmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

}  // namespace

void Commands::usage() {
    std::cout << R"(orbilo-server: the Orbilo API server with its demo content

  Every command that opens the database takes --database postgresql://user@host/db (or the setting
  ORBILO_DATABASE); without it the SQLite file DIR/orbilo.db is used.

  orbilo-server [--port P] [--data DIR] [--public-url URL] [--host H] [--threads N] [--utc-offset MIN] [--quiet]
      Serves /api/, /media/ and /releases/. Defaults: port 8080, DIR $XDG_DATA_HOME/orbilo-server,
      URL http://127.0.0.1:P, host 127.0.0.1, 32 threads, the machine's time zone. Stops on SIGTERM.
      --test-clock (end-to-end tests only): the clock runs the setting clock.offset seconds ahead.
  orbilo-server seed [--data DIR] [--demo-name NAME] [--demo-password PASSWORD] [--font FILE] [--workers N]
      Builds a fresh database and the demo media (replacing earlier data). The demo pupil is
      $ORBILO_DEMO_NAME / $ORBILO_DEMO_PASSWORD, default "demo" / "orbilo123".
  orbilo-server migrate --from DIR --database postgresql://...
      Copies the SQLite database of the data folder DIR, with its ids, into an empty PostgreSQL
      database. Media stay in DIR/media (or wherever --public-url points).
  orbilo-server setting [--data DIR] KEY [VALUE]
      Shows or sets a setting: release.version, release.url, token.days, notebook.retention,
      notebook.daily-cap, notebook.longest-interval (and clock.offset, read only with --test-clock).
  orbilo-server keygen --key FILE [--public FILE.pub]
      Writes a new Ed25519 key pair for signing releases (keep FILE outside the repository).
  orbilo-server sign-release --key FILE --dir DIR
      Writes DIR/setup.exe.sig, DIR/setup.deb.sig and DIR/setup.apk.sig for the installers found in DIR.
)";
}

// Binds before announcing, so that the printed port is the real one even for --port 0, then blocks
// in server.serve() until a signal arrives or the server ends by itself.
int Commands::serve(const Arguments& arguments) {
    // Comes first because the signal mask must be in place before the request threads and the
    // watcher start; a thread without it could receive the signal and end the process at once.
    ShutdownSignal signals;
    app::ServerConfig config;
    config.dataFolder = dataFolder(arguments);
    config.database = database(arguments);
    config.port = arguments.integerOr("port", 8080);
    config.host = arguments.valueOr("host", "127.0.0.1");
    config.publicUrl = arguments.valueOr("public-url", "");
    // At least one thread; a negative number cast straight to size_t would become a huge count.
    config.threads = static_cast<std::size_t>(std::max(1, arguments.integerOr("threads", 32)));
    config.utcOffsetMinutes = utcOffset(arguments);
    config.log = arguments.flag("quiet") ? nullptr : &std::cerr;
    config.testClock = arguments.flag("test-clock");
    // Separate from the server's own log, so start and stop are reported even with --quiet.
    util::Log notices(&std::cerr);

    app::ServerApp server(config);
    int port = server.bind();
    notices.line(
        "orbilo-server listening on " + config.host + ":" + std::to_string(port) + ", public address " +
        server.publicUrl() + ", data in " + config.dataFolder.string() + ", database " +
        store::StoreLocation(config.database, app::DataFolder(config.dataFolder).database()).description());
    // Waits beside the blocking serve() below. A signal gives a non-zero number and stops the
    // server; 0 means release() was called and there is nothing left to stop.
    std::thread watcher([&] {
        if (signals.wait() != 0) {
            notices.line("stopping");
            server.stop();
        }
    });
    server.serve();
    // Needed when serve() ended without a signal: the watcher would otherwise go on waiting and
    // join() would not return. It notices the release within its 200 ms pause.
    signals.release();
    watcher.join();
    notices.line("stopped");
    return 0;
}

int Commands::seed(const Arguments& arguments) {
    util::Log log(&std::cerr);
    app::SeedRun::Config config;
    config.dataFolder = dataFolder(arguments);
    config.database = database(arguments);
    config.utcOffsetMinutes = utcOffset(arguments);
    // The option wins, then the environment variable, then the built-in default; the password
    // below follows the same order.
    std::string name =
        arguments.valueOr("demo-name", environmentOr("ORBILO_DEMO_NAME", app::SeedRun::DEFAULT_PUPIL_NAME));
    std::string password = arguments.valueOr(
        "demo-password", environmentOr("ORBILO_DEMO_PASSWORD", app::SeedRun::DEFAULT_PUPIL_PASSWORD));
    seed::FfmpegMediaGenerator::Options media;
    media.font = arguments.value("font") ? std::filesystem::path(*arguments.value("font"))
                                         : seed::FontLocator::chineseFont();
    // Negative counts become 0, the same as leaving the option out.
    media.workers = static_cast<unsigned>(std::max(0, arguments.integerOr("workers", 0)));
    seed::FfmpegMediaGenerator generator(media, log);
    auto started = std::chrono::steady_clock::now();
    app::SeedRun::run(config, seed::DemoCatalogue::build(name, password), generator, log);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    log.line("seeded " + config.dataFolder.string() + " in " + std::to_string(static_cast<int>(seconds)) +
             " s; demo pupil \"" + name + "\"");
    return 0;
}

int Commands::keygen(const Arguments& arguments) {
    auto secret = arguments.value("key");
    if (!secret) {
        std::cerr << "keygen needs --key FILE\n";
        return 2;
    }
    // Without --public the name is derived from the secret file: --key release.key gives
    // release.key.pub.
    std::string publicFile = arguments.valueOr("public", *secret + ".pub");
    release::SigningKey key = release::SigningKey::generate();
    key.save(*secret, publicFile);
    // The public key alone goes to standard output, so a script can capture it; the notes on the
    // files go to standard error.
    std::cout << key.publicKeyHex() << "\n";
    std::cerr << "secret key in " << *secret << " (keep it outside the repository), public key in "
              << publicFile << "\n";
    return 0;
}

int Commands::signRelease(const Arguments& arguments) {
    auto secret = arguments.value("key");
    auto folder = arguments.value("dir");
    // Checked before the key is loaded, so an incomplete command line signs nothing.
    if (!secret || !folder) {
        std::cerr << "sign-release needs --key FILE and --dir DIR\n";
        return 2;
    }
    release::SigningKey key = release::SigningKey::load(*secret);
    for (const auto& installer : release::ReleaseSigner::signFolder(key, *folder)) {
        std::cout << "signed " << installer.string() << "\n";
    }
    std::cout << "public key " << key.publicKeyHex() << "\n";
    return 0;
}

int Commands::setting(const Arguments& arguments) {
    const auto& words = arguments.words();
    // One word shows a setting, two words store it first. The key is not compared with the known
    // names here.
    if (words.empty() || words.size() > 2) {
        std::cerr << "setting needs KEY [VALUE]\n";
        return 2;
    }
    app::DataFolder folder(dataFolder(arguments));
    std::filesystem::create_directories(folder.root());
    auto store = store::StoreLocation(database(arguments), folder.database()).open();
    if (words.size() == 2) {
        store->putSetting(words[0], words[1]);
    }
    // Read back after a write, so the line shows what is now stored; a key without a value prints
    // as empty.
    std::cout << words[0] << " = " << store->setting(words[0]).value_or("") << "\n";
    return 0;
}

int Commands::migrate(const Arguments& arguments) {
    std::string target = database(arguments);
    // Any other target would mean a SQLite file, so the command stops here before it touches
    // either database.
    if (!store::StoreLocation::isPostgres(target)) {
        std::cerr << "migrate needs --database postgresql://... (or ORBILO_DATABASE)\n";
        return 2;
    }
    // The source folder is --from, else --data, else the standard folder.
    app::DataFolder source(arguments.value("from") ? std::filesystem::path(*arguments.value("from"))
                                                   : dataFolder(arguments));
    auto counts = store::postgres::SqliteToPostgres::run(source.database(), target);
    for (const auto& [table, rows] : counts) {
        std::cout << table << ": " << rows << " rows\n";
    }
    std::cout << "moved " << source.database().string() << " into "
              << store::StoreLocation(target, source.database()).description() << "\n";
    return 0;
}

}  // namespace server::cli

/*
 * Fills the process-wide class registry with one dotted name per application class, so that code
 * holding only a text can reach the C++ type behind it. A single run goes through the framework's
 * list, the root class, the shell's list and then the application's classes group by group; a
 * local flag turns later runs into no-ops. The literal names repeat the C++ namespace path with
 * dots, and the compiler checks the type but not the text, so a misspelt name still builds. A new
 * class needs its header among the includes and one add line in the function.
 */
#include "app/Reference.h"

#include "app/App.h"
#include "app/ShellReference.h"
#include "common/courseTable/Card.h"
#include "common/courseTable/Circle.h"
#include "common/courseTable/Counter.h"
#include "common/courseTable/GradeDropTable.h"
#include "common/courseTable/Page.h"
#include "common/courseTable/Star.h"
#include "common/courseTable/SubjectDropTable.h"
#include "common/courseTable/Table.h"
#include "common/courseTable/VersionDropTable.h"
#include "common/dropTable/DropTable.h"
#include "common/dropTable/Option.h"
#include "common/dropTable/OptionTable.h"
#include "common/exercising/DefaultSelection.h"
#include "common/exercising/PointerE.h"
#include "common/exercising/PointerK.h"
#include "common/exercising/SingleSelection.h"
#include "common/springPicture/SpringPicture.h"
#include "orvex/factory/ClassRegistry.h"
#include "orvex/factory/Reference.h"
#include "pages/download/Page.h"
#include "pages/download/table/Card.h"
#include "pages/download/table/Copy.h"
#include "pages/download/table/Table.h"
#include "pages/library/Bag.h"
#include "pages/library/Download.h"
#include "pages/library/Head.h"
#include "pages/library/Logout.h"
#include "pages/library/Page.h"
#include "pages/login/LoginDataProvider.h"
#include "pages/login/Page.h"
#include "pages/login/QuickPage.h"
#include "pages/login/history/Delete.h"
#include "pages/login/history/Table.h"
#include "pages/login/history/UserCard.h"
#include "pages/notepad/Card.h"
#include "pages/notepad/Clock.h"
#include "pages/notepad/Close.h"
#include "pages/notepad/Date.h"
#include "pages/notepad/Lesson.h"
#include "pages/notepad/Next.h"
#include "pages/notepad/Page.h"
#include "pages/notepad/Question.h"
#include "pages/notepad/RangeDropTable.h"
#include "pages/notepad/Revising.h"
#include "pages/notepad/Table.h"
#include "pages/parlour/Page.h"
#include "pages/signup/Page.h"
#include "pages/signup/SignDataProvider.h"
#include "pages/theater/Page.h"
#include "pages/theater/challenge/Challenge.h"
#include "pages/theater/challenge/Close.h"
#include "pages/theater/challenge/Next.h"
#include "pages/theater/challenge/Question.h"
#include "pages/theater/chapter/Chapter.h"
#include "pages/theater/chapter/table/Challenge.h"
#include "pages/theater/chapter/table/Information.h"
#include "pages/theater/chapter/table/Section.h"
#include "pages/theater/chapter/table/SimpleTopic.h"
#include "pages/theater/chapter/table/Table.h"
#include "pages/theater/chapter/table/Topic.h"
#include "pages/theater/chapter/table/copy/Copy.h"
#include "pages/theater/example/Example.h"
#include "pages/theater/example/TimeCounter.h"
#include "pages/theater/movie/Captions.h"
#include "pages/theater/movie/Loading.h"
#include "pages/theater/movie/Player.h"
#include "pages/theater/path/Path.h"
#include "pages/theater/play/Board.h"
#include "pages/theater/play/Duration.h"
#include "pages/theater/play/Finger.h"
#include "pages/theater/play/Jump.h"
#include "pages/theater/play/Play.h"
#include "pages/theater/play/Pointer.h"
#include "pages/theater/record/Recorder.h"
#include "pages/theater/sound/Board.h"
#include "pages/theater/sound/Finger.h"
#include "pages/theater/sound/Pointer.h"

namespace app {

// The first call finds done false, sets it and registers the whole list; a second call finds it
// true and returns before touching the registry. Nothing is returned to the caller, and no result
// of an add is looked at here.
void Reference::registerClasses() {
    // One flag for the whole process, kept between calls. It is a plain bool without a lock, so
    // the calls have to come from one thread.
    static bool done = false;
    if (done)
        return;
    // Set before the work rather than after it: a call that came back in while the list is being
    // built would return at once instead of starting the list again. It also means that a run cut
    // short by an exception is not taken up again by a later call.
    done = true;
    // The framework's names go in ahead of the application's. This is the framework's class of the
    // same name, so the full qualification is needed: inside app, a plain Reference means this
    // class and the call would lead back here.
    orvex::factory::Reference::registerClasses();
    // Bound by reference, so that the adds below reach the shared registry.
    auto& r = orvex::factory::ClassRegistry::instance();

    // NAME is a string_view, which does not turn into a std::string by itself, hence the explicit
    // conversion. The text equals Portal::ROOT_TEMPLATE, but the two are separate constants: one
    // names the class, the other the template that Portal instantiates.
    r.add<App>(std::string(App::NAME));
    r.add<common::springPicture::SpringPicture>("common.springPicture.SpringPicture");
    // The shell keeps its own list, so a new popup or update page belongs there and not among the
    // lines below.
    ShellReference::registerClasses();

    // catalogue: drop tables and the course catalogue
    r.add<common::dropTable::DropTable>("common.dropTable.DropTable");
    // The general drop table and its parts; the catalogue's own variants for grade, subject and
    // version are registered under common.courseTable further down.
    r.add<common::dropTable::OptionTable>("common.dropTable.OptionTable");
    r.add<common::dropTable::Option>("common.dropTable.Option");
    r.add<common::courseTable::Page>("common.courseTable.Page");
    r.add<common::courseTable::Table>("common.courseTable.Table");
    r.add<common::courseTable::Card>("common.courseTable.Card");
    r.add<common::courseTable::Circle>("common.courseTable.Circle");
    r.add<common::courseTable::Star>("common.courseTable.Star");
    r.add<common::courseTable::Counter>("common.courseTable.Counter");
    r.add<common::courseTable::GradeDropTable>("common.courseTable.GradeDropTable");
    r.add<common::courseTable::SubjectDropTable>("common.courseTable.SubjectDropTable");
    r.add<common::courseTable::VersionDropTable>("common.courseTable.VersionDropTable");

    // accounts: login, signup, quick login and the two home pages
    r.add<pages::login::Page>("pages.login.Page");
    // Shares its namespace with the login Page but has a name of its own, so a template picks one
    // or the other by its extend text.
    r.add<pages::login::QuickPage>("pages.login.QuickPage");
    r.add<pages::login::LoginDataProvider>("pages.login.LoginDataProvider");
    r.add<pages::login::history::Table>("pages.login.history.Table");
    r.add<pages::login::history::UserCard>("pages.login.history.UserCard");
    r.add<pages::login::history::Delete>("pages.login.history.Delete");
    r.add<pages::signup::Page>("pages.signup.Page");
    r.add<pages::signup::SignDataProvider>("pages.signup.SignDataProvider");
    // Class names carry the "pages." prefix while template names do not: VersionChecker opens
    // "parlour.Page", and this line registers "pages.parlour.Page". Mixing the two forms up gives
    // a name that is not registered here.
    r.add<pages::parlour::Page>("pages.parlour.Page");
    r.add<pages::library::Page>("pages.library.Page");
    r.add<pages::library::Head>("pages.library.Head");
    r.add<pages::library::Bag>("pages.library.Bag");
    r.add<pages::library::Logout>("pages.library.Logout");
    r.add<pages::library::Download>("pages.library.Download");

    // exercises: the answer widgets
    r.add<common::exercising::SingleSelection>("common.exercising.SingleSelection");
    r.add<common::exercising::DefaultSelection>("common.exercising.DefaultSelection");
    // PointerK and PointerE differ in one letter only; exchanging the two texts would still
    // compile and give templates the wrong widget.
    r.add<common::exercising::PointerK>("common.exercising.PointerK");
    r.add<common::exercising::PointerE>("common.exercising.PointerE");

    // theater: the page and its path bar
    r.add<pages::theater::Page>("pages.theater.Page");
    r.add<pages::theater::path::Path>("pages.theater.path.Path");
    // The name comes from the class's own constant, as it does for App, so changing that constant
    // changes the registration too. Templates that spell the name out have to follow.
    r.add<pages::theater::record::Recorder>(pages::theater::record::Recorder::CLASS_NAME);

    // theater: worked examples and the after-class challenge
    r.add<pages::theater::challenge::Challenge>("pages.theater.challenge.Challenge");
    // Question, Next and Close exist under pages.notepad as well. Only the full dotted name tells
    // them apart, so the type and the text of a line have to change together.
    r.add<pages::theater::challenge::Question>("pages.theater.challenge.Question");
    r.add<pages::theater::challenge::Next>("pages.theater.challenge.Next");
    r.add<pages::theater::challenge::Close>("pages.theater.challenge.Close");
    r.add<pages::theater::example::Example>("pages.theater.example.Example");
    r.add<pages::theater::example::TimeCounter>("pages.theater.example.TimeCounter");

    // notebook: the wrong-question list and revising
    r.add<pages::notepad::Page>("pages.notepad.Page");
    r.add<pages::notepad::RangeDropTable>("pages.notepad.RangeDropTable");
    r.add<pages::notepad::Table>("pages.notepad.Table");
    r.add<pages::notepad::Card>("pages.notepad.Card");
    r.add<pages::notepad::Date>("pages.notepad.Date");
    r.add<pages::notepad::Clock>("pages.notepad.Clock");
    r.add<pages::notepad::Revising>("pages.notepad.Revising");
    r.add<pages::notepad::Question>("pages.notepad.Question");
    r.add<pages::notepad::Next>("pages.notepad.Next");
    r.add<pages::notepad::Close>("pages.notepad.Close");
    r.add<pages::notepad::Lesson>("pages.notepad.Lesson");

    // theater: the chapter panel, its list and rows, the topic copy button
    r.add<pages::theater::chapter::Chapter>("pages.theater.chapter.Chapter");
    // One of five classes called Table in this list; the others belong to the course catalogue,
    // the login history, the notebook and the downloads.
    r.add<pages::theater::chapter::table::Table>("pages.theater.chapter.table.Table");
    r.add<pages::theater::chapter::table::Information>("pages.theater.chapter.table.Information");
    r.add<pages::theater::chapter::table::Topic>("pages.theater.chapter.table.Topic");
    r.add<pages::theater::chapter::table::SimpleTopic>("pages.theater.chapter.table.SimpleTopic");
    r.add<pages::theater::chapter::table::Section>("pages.theater.chapter.table.Section");
    // The challenge entry of the chapter list, a different class from
    // pages.theater.challenge.Challenge above.
    r.add<pages::theater::chapter::table::Challenge>("pages.theater.chapter.table.Challenge");
    // Sits one namespace deeper than its neighbours, hence "copy.Copy"; the download list's Copy
    // has no such extra level.
    r.add<pages::theater::chapter::table::copy::Copy>("pages.theater.chapter.table.copy.Copy");

    // theater: the player, its dashboard, volume board and gesture overlays
    r.add<pages::theater::movie::Player>("pages.theater.movie.Player");
    // The player's own Loading, not the common.loading.Loading that the busy prompt shows.
    r.add<pages::theater::movie::Loading>("pages.theater.movie.Loading");
    r.add<pages::theater::movie::Captions>("pages.theater.movie.Captions");
    r.add<pages::theater::play::Board>("pages.theater.play.Board");
    r.add<pages::theater::play::Duration>("pages.theater.play.Duration");
    r.add<pages::theater::play::Play>("pages.theater.play.Play");
    r.add<pages::theater::play::Jump>("pages.theater.play.Jump");
    r.add<pages::theater::play::Pointer>("pages.theater.play.Pointer");
    r.add<pages::theater::play::Finger>("pages.theater.play.Finger");
    // Board, Pointer and Finger come in two sets, one under play and one under sound, with the
    // same short names.
    r.add<pages::theater::sound::Board>("pages.theater.sound.Board");
    r.add<pages::theater::sound::Pointer>("pages.theater.sound.Pointer");
    r.add<pages::theater::sound::Finger>("pages.theater.sound.Finger");

    // downloads: the download page, its list, cards and copy buttons
    r.add<pages::download::Page>("pages.download.Page");
    r.add<pages::download::table::Table>("pages.download.table.Table");
    r.add<pages::download::table::Card>("pages.download.table.Card");
    r.add<pages::download::table::Copy>("pages.download.table.Copy");
}

}  // namespace app

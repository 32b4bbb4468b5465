/*
 * Turns a catalogue into database rows and, alongside them, a list of the pictures and videos
 * those rows refer to; it makes no media itself. Courses go first: seedCourse stores each row,
 * builds the media paths from the id it gets back, and queues the matching jobs in the result. It
 * also records topic and question ids in Seeded under their catalogue indices. seedPupil then
 * resolves a pupil's study and notebook entries through those indices, so it can't run before the
 * courses are in.
 */
#include "seed/Seeder.h"

#include <stdexcept>

#include "notebook/MemoryCurve.h"
#include "notebook/RevisionScheduler.h"
#include "seed/LessonScript.h"
#include "seed/PictureLayout.h"

namespace server::seed {

namespace {

// The order matters: index 0, 1 and 2 become the low, medium and high arguments of setVideoFiles
// and the slots of the job's outputs.
constexpr std::array<const char*, 3> QUALITIES{"low", "medium", "high"};
// Each video gets its own background, so a switch from one video to the next is plain to see.
constexpr std::array<const char*, 12> VIDEO_COLOURS{"0x2f6db5", "0xb5452f", "0x2f9e6b", "0x6b4fb5",
                                                    "0x1f7f8f", "0x8f3f6f", "0x3f8f3f", "0x7f5f1f",
                                                    "0x5f2f8f", "0x2f7f4f", "0x1f6f9f", "0x8f2f2f"};

std::string exerciseFolder(std::int64_t id) {
    return "exercises/" + std::to_string(id) + "/";
}

}  // namespace

// Ids of what was written, by the indices of the catalogue.
struct Seeder::Seeded {
    struct Topic {
        std::int64_t id = 0;
        std::vector<std::int64_t> questions;
    };
    // Indexed by course, then topic. Nothing may be skipped or reordered while filling it, or the
    // pupils' indices would point at other rows.
    std::vector<std::vector<Topic>> topics;
};

std::string Seeder::pageName(int page) {
    return page <= 1 ? "q.png" : "q (" + std::to_string(page) + ").png";
}

Seeder::Result Seeder::seed(const Catalogue& catalogue) {
    Result result;
    Seeded seeded;
    // Both loops share one transaction, so courses and pupils are written as a unit. An exception
    // from either loop leaves through inTransaction, and no result is returned.
    store_.inTransaction([&] {
        for (std::size_t i = 0; i < catalogue.courses.size(); ++i) {
            seedCourse(catalogue.courses[i], static_cast<int>(i), seeded, result);
        }
        for (const Catalogue::Pupil& pupil : catalogue.pupils) {
            seedPupil(pupil, seeded, result);
        }
    });
    return result;
}

void Seeder::seedCourse(const Catalogue::Course& plan, int position, Seeded& seeded, Result& result) {
    store::CourseRecord course;
    course.name = plan.name;
    course.version = plan.version;
    course.grade = plan.grade;
    course.gradeName = plan.gradeName;
    course.subject = plan.subject;
    course.subjectName = plan.subjectName;
    course.teacher = plan.teacher;
    course.semester = plan.semester;
    // Hours to seconds, widened before multiplying so that the product is not computed as an int.
    course.planTime = std::int64_t{plan.planHours} * 3600;
    course.star = plan.star;
    course.position = position;
    course.id = store_.addCourse(course);
    // The path contains the id, which exists only after addCourse, so the picture is set in a
    // second step. Videos and exercises below follow the same pattern.
    std::string cover = "covers/course-" + std::to_string(course.id) + ".png";
    store_.setCoursePicture(course.id, cover);
    result.jobs.pictures.push_back(PictureLayout::cover(cover, plan));
    ++result.courses;

    // This reference stays good because seeded.topics grows only once per course. The seededTopic
    // reference below lasts just for its own pass, since the next emplace_back may move the
    // elements.
    auto& topics = seeded.topics.emplace_back();
    for (std::size_t t = 0; t < plan.topics.size(); ++t) {
        const Catalogue::Topic& topicPlan = plan.topics[t];
        store::TopicRecord topic;
        topic.courseId = course.id;
        topic.name = topicPlan.name;
        topic.position = static_cast<int>(t);
        topic.id = store_.addTopic(topic);
        ++result.topics;
        Seeded::Topic& seededTopic = topics.emplace_back();
        seededTopic.id = topic.id;

        // Worked examples name their video by its index within the topic, so the video loop has to
        // finish before the example loop reads this.
        std::vector<std::int64_t> videoIds;
        for (std::size_t v = 0; v < topicPlan.videos.size(); ++v) {
            const Catalogue::Video& videoPlan = topicPlan.videos[v];
            store::VideoRecord video;
            video.topicId = topic.id;
            video.name = videoPlan.name;
            video.duration = videoPlan.seconds;
            video.position = static_cast<int>(v);
            video.id = store_.addVideo(video);
            MediaJobs::Video job;
            std::array<std::string, 3> files;
            for (std::size_t q = 0; q < QUALITIES.size(); ++q) {
                files[q] = "videos/course" + std::to_string(course.id) + "-topic" + std::to_string(topic.id) +
                           "-video" + std::to_string(video.id) + "-" + QUALITIES[q] + ".mp4";
                job.outputs[q] = files[q];
            }
            store_.setVideoFiles(video.id, files[0], files[1], files[2]);
            // setVideoFiles receives only the id and the paths, so the local record is still
            // without them. The high path is filled in by hand before captions() is asked of this
            // record.
            video.high = files[2];
            job.captions = video.captions();
            job.cues = LessonScript::cues(videoPlan.name, videoPlan.seconds);
            job.title = videoPlan.name;
            // Keeps what follows the last '$': "A$B" gives "B". Without a '$', rfind returns npos,
            // adding 1 wraps to 0, and the whole name is kept.
            std::string topicName = topicPlan.name.substr(topicPlan.name.rfind('$') + 1);
            job.subtitle = plan.name + " · " + topicName;
            job.seconds = videoPlan.seconds;
            // Consecutive ids get neighbouring colours, repeating after twelve: ids 1 and 13 both
            // take index 1.
            job.colour = VIDEO_COLOURS[static_cast<std::size_t>(video.id) % VIDEO_COLOURS.size()];
            result.jobs.videos.push_back(std::move(job));
            videoIds.push_back(video.id);
            ++result.videos;
        }

        for (std::size_t q = 0; q < topicPlan.questions.size(); ++q) {
            const Catalogue::Question& question = topicPlan.questions[q];
            store::ExerciseRecord exercise;
            exercise.courseId = course.id;
            exercise.topicId = topic.id;
            exercise.role = store::ExerciseRole::Challenge;
            exercise.typeText = question.typeText;
            exercise.levelText = question.levelText;
            exercise.imageCount = 1;
            exercise.position = static_cast<int>(q);
            exercise.options = question.options;
            exercise.id = store_.addExercise(exercise);
            std::string folder = exerciseFolder(exercise.id);
            store_.setExercisePictures(exercise.id, folder + pageName(1), folder + "key.png",
                                       folder + "analysis.png");
            result.jobs.pictures.push_back(
                PictureLayout::question(folder + pageName(1), question.text, question.choices));
            result.jobs.pictures.push_back(PictureLayout::key(folder + "key.png", question.key));
            result.jobs.pictures.push_back(
                PictureLayout::explanation(folder + "analysis.png", question.explanation));
            // Pushed in catalogue order, because a notebook entry picks its question by index.
            // Worked examples are not added here.
            seededTopic.questions.push_back(exercise.id);
            ++result.exercises;
        }

        for (std::size_t e = 0; e < topicPlan.examples.size(); ++e) {
            const Catalogue::Example& examplePlan = topicPlan.examples[e];
            // Checked before the example's own rows are written. The negative test comes first
            // because the cast would turn -1 into a huge index.
            if (examplePlan.video < 0 || static_cast<std::size_t>(examplePlan.video) >= videoIds.size() ||
                examplePlan.pages.empty()) {
                throw std::invalid_argument("worked example without its video or pages in " + topicPlan.name);
            }
            store::ExerciseRecord exercise;
            exercise.courseId = course.id;
            exercise.topicId = topic.id;
            exercise.role = store::ExerciseRole::Example;
            exercise.typeText = "例题";
            exercise.levelText = "";
            exercise.imageCount = static_cast<int>(examplePlan.pages.size());
            exercise.position = static_cast<int>(e);
            exercise.id = store_.addExercise(exercise);
            std::string folder = exerciseFolder(exercise.id);
            // An example without a picture stores an empty path and queues no pages below, yet its
            // imageCount still holds the number of pages.
            store_.setExercisePictures(exercise.id, examplePlan.withoutPicture ? "" : folder + pageName(1),
                                       "", "");
            for (std::size_t p = 0; !examplePlan.withoutPicture && p < examplePlan.pages.size(); ++p) {
                int page = static_cast<int>(p) + 1;
                result.jobs.pictures.push_back(
                    PictureLayout::examplePage(folder + pageName(page), examplePlan.pages[p], page,
                                               static_cast<int>(examplePlan.pages.size())));
            }
            store::ExampleRecord example;
            example.videoId = videoIds[static_cast<std::size_t>(examplePlan.video)];
            example.exerciseId = exercise.id;
            // A negative percent means the example comes before the video, at time 0. Otherwise it
            // is a share of the length, multiplied before dividing to keep the milliseconds: 25
            // percent of 20 s is 20000 * 25 / 100 = 5000.
            example.beforeVideo = examplePlan.percent < 0;
            int seconds = topicPlan.videos[static_cast<std::size_t>(examplePlan.video)].seconds;
            example.timeMs =
                example.beforeVideo ? 0 : std::int64_t{seconds} * 1000 * examplePlan.percent / 100;
            example.position = static_cast<int>(e);
            store_.addExample(example);
            ++result.exercises;
        }
    }
}

void Seeder::seedPupil(const Catalogue::Pupil& pupil, const Seeded& seeded, Result& result) {
    std::int64_t userId = accounts_.ensureUser(pupil.name, pupil.password);
    auto topicOf = [&seeded](int course, int topic) -> const Seeded::Topic& {
        // at() throws on an index outside the catalogue, and a negative one becomes a huge value
        // in the cast, so it throws too.
        return seeded.topics.at(static_cast<std::size_t>(course)).at(static_cast<std::size_t>(topic));
    };
    for (const Catalogue::Study& study : pupil.study) {
        store_.putStudy(userId, topicOf(study.course, study.topic).id, study.seconds, study.visits);
    }
    // Read once per pupil, so all the entries count their days back from the same moment.
    std::int64_t now = clock_.now();
    for (const Catalogue::NotebookEntry& plan : pupil.notebook) {
        store::NotebookRecord entry;
        entry.userId = userId;
        entry.exerciseId =
            topicOf(plan.course, plan.topic).questions.at(static_cast<std::size_t>(plan.question));
        entry.created = now - std::int64_t{plan.createdDaysAgo} * 86400;
        // Replay the history through the fixed curve of before, so the seeded schedule is one it could
        // have reached.
        notebook::MemoryCurve::Schedule schedule = notebook::MemoryCurve::start(calendar_.day(entry.created));
        // Practices are replayed in the order listed, each building on the schedule before it, and
        // the last one listed sets lastPractice. The list should therefore run from the oldest to
        // the newest, such as 9, 5, 2.
        for (int daysAgo : plan.practisedDaysAgo) {
            std::int64_t time = now - std::int64_t{daysAgo} * 86400;
            schedule = notebook::MemoryCurve::practise(schedule, calendar_.day(time));
            entry.practiceCount += 1;
            entry.lastPractice = time;
            entry.lastPracticeDay = calendar_.day(time);
        }
        // Then on to the memory model as the schema's migration moves an entry of the fixed curve.
        notebook::RevisionState state =
            notebook::RevisionScheduler(clock_, calendar_).fromOldCurve(schedule.stage, schedule.dueDay);
        // The stage is kept from the fixed curve, while the due day and the memory values come
        // from the converted state. An entry never practised goes through the same conversion from
        // its starting schedule.
        entry.stage = schedule.stage;
        entry.dueDay = state.dueDay;
        entry.stability = state.memory.stability;
        entry.difficulty = state.memory.difficulty;
        entry.lastReviewDay = state.lastReviewDay;
        store_.addNotebookEntry(entry);
        ++result.notebookEntries;
    }
}

}  // namespace server::seed

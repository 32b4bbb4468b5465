#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/CourseRecord.h"
#include "store/CourseStudy.h"
#include "store/ExampleRecord.h"
#include "store/ExerciseRecord.h"
#include "store/LoginFailureRecord.h"
#include "store/NotebookCourse.h"
#include "store/NotebookRecord.h"
#include "store/NotebookReview.h"
#include "store/NotebookSchedule.h"
#include "store/StudyRecords.h"
#include "store/TokenRecord.h"
#include "store/TopicRecord.h"
#include "store/UserRecord.h"
#include "store/VideoRecord.h"

namespace server::store {

// Every read and write of the server's state. The operations speak the domain, not SQL, so that
// another database (PostgreSQL for a whole city) can take SQLite's place behind this interface.
// Implementations are safe to call from many request threads at once.
//
// Contents:
//   settings          setting, putSetting
//   accounts          user..., token..., loginFailure...
//   catalogue reads   catalogueVersion, courses, courseStudies, course, topics, topic, videos, examples,
//                     exercise(s), challenge
//   catalogue writes  add... (used by the seed), putStudy
//   learning record   StudyRecords: the uploads and their sums
//   notebook          notebook..., countPractice, scheduleNotebookEntry, postponeNotebookEntry
//   review log        addNotebookReview, notebookReview(s)
//   transactions      inTransaction
class Store : public StudyRecords {
public:
    // Settings (key/value texts).
    virtual std::optional<std::string> setting(std::string_view key) = 0;
    virtual void putSetting(std::string_view key, std::string_view value) = 0;

    // Accounts.
    virtual std::optional<UserRecord> userByName(std::string_view name) = 0;
    virtual std::optional<UserRecord> userById(std::int64_t id) = 0;
    // The new user's id, or nothing when the name is taken.
    virtual std::optional<std::int64_t> addUser(const UserRecord& user) = 0;
    // A sign-up: sweeps the tokens expired by now, adds the user and its first token (whose userId
    // is the new user's) as one transaction, so that both exist afterwards or neither does. The new
    // id, or nothing when the name is taken (and nothing is written).
    // Built on inTransaction, addUser, removeExpiredTokens and addToken.
    virtual std::optional<std::int64_t> addUserWithToken(const UserRecord& user, const TokenRecord& token,
                                                         std::int64_t now);
    virtual void setPasswordHash(std::int64_t userId, std::string_view hash) = 0;

    virtual void addToken(const TokenRecord& token) = 0;
    virtual std::optional<TokenRecord> token(std::string_view hash) = 0;
    virtual void removeToken(std::string_view hash) = 0;
    virtual void removeExpiredTokens(std::int64_t now) = 0;

    virtual std::optional<LoginFailureRecord> loginFailure(std::string_view name) = 0;
    virtual void putLoginFailure(const LoginFailureRecord& failure) = 0;
    virtual void clearLoginFailure(std::string_view name) = 0;
    virtual void removeLoginFailuresBefore(std::int64_t time) = 0;

    // Catalogue. userId, when given, fills the pupil's study figures.
    // A number that changes whenever a course row is added, changed or removed, also by another
    // process on the same database (the database keeps it, by triggers on the course table).
    virtual std::int64_t catalogueVersion() = 0;
    virtual std::vector<CourseRecord> courses(std::optional<std::int64_t> userId, int offset, int limit) = 0;
    // The pupil's figures of each course with any study row, as courses() fills them in.
    virtual std::vector<CourseStudy> courseStudies(std::int64_t userId) = 0;
    virtual int courseCount() = 0;
    virtual std::optional<CourseRecord> course(std::int64_t courseId, std::optional<std::int64_t> userId) = 0;
    virtual std::vector<TopicRecord> topics(std::int64_t courseId, std::optional<std::int64_t> userId) = 0;
    virtual std::optional<TopicRecord> topic(std::int64_t courseId, std::int64_t topicId) = 0;
    virtual std::vector<VideoRecord> videos(std::int64_t topicId) = 0;
    virtual std::vector<ExampleRecord> examples(std::int64_t topicId) = 0;
    virtual std::optional<ExerciseRecord> exercise(std::int64_t exerciseId) = 0;
    virtual std::vector<ExerciseRecord> exercises(const std::vector<std::int64_t>& exerciseIds) = 0;
    // The topic's challenge questions in their order, at most limit.
    virtual std::vector<ExerciseRecord> challenge(std::int64_t topicId, int limit) = 0;

    virtual std::int64_t addCourse(const CourseRecord& course) = 0;
    virtual std::int64_t addTopic(const TopicRecord& topic) = 0;
    virtual std::int64_t addVideo(const VideoRecord& video) = 0;
    virtual std::int64_t addExercise(const ExerciseRecord& exercise) = 0;
    virtual std::int64_t addExample(const ExampleRecord& example) = 0;
    // Media paths are known only once the ids are; the seed fills them in afterwards.
    virtual void setCoursePicture(std::int64_t courseId, std::string_view picture) = 0;
    virtual void setVideoFiles(std::int64_t videoId, std::string_view low, std::string_view medium,
                               std::string_view high) = 0;
    virtual void setExercisePictures(std::int64_t exerciseId, std::string_view content,
                                     std::string_view result, std::string_view analysis) = 0;
    // The figures a pupil brings from before the learning record (the seed's demo history); the
    // recorded ones are added to them.
    virtual void putStudy(std::int64_t userId, std::int64_t topicId, std::int64_t seconds, int visits) = 0;

    // Notebook. Every read is scoped to its owner.
    virtual std::optional<NotebookRecord> notebookEntry(std::int64_t userId, std::int64_t entryId) = 0;
    virtual std::optional<NotebookRecord> notebookEntryFor(std::int64_t userId, std::int64_t exerciseId) = 0;
    virtual std::int64_t addNotebookEntry(const NotebookRecord& entry) = 0;
    // The entry's memory and due day after a result.
    virtual void scheduleNotebookEntry(std::int64_t userId, std::int64_t entryId,
                                       const NotebookSchedule& schedule) = 0;
    // Counts one practice unless one was already counted on that day; false when it was.
    virtual bool countPractice(std::int64_t userId, std::int64_t entryId, std::int64_t time,
                               std::int64_t day) = 0;
    // Moves the entry's due day from fromDay to toDay; false when it was not due on fromDay (any more).
    virtual bool postponeNotebookEntry(std::int64_t userId, std::int64_t entryId, std::int64_t fromDay,
                                       std::int64_t toDay) = 0;
    // The due day of every entry of the pupil.
    virtual std::vector<NotebookDueDay> notebookDueDays(std::int64_t userId) = 0;
    // Newest first; courseId nothing means every course.
    virtual std::vector<NotebookRecord> notebook(std::int64_t userId, std::optional<std::int64_t> courseId,
                                                 int offset, int limit) = 0;
    virtual int notebookCount(std::int64_t userId, std::optional<std::int64_t> courseId) = 0;
    // Entries due on or before day, most overdue first.
    virtual std::vector<NotebookRecord> dueNotebook(std::int64_t userId, std::int64_t day, int offset,
                                                    int limit) = 0;
    virtual int dueCount(std::int64_t userId, std::int64_t day) = 0;
    virtual std::vector<NotebookCourse> notebookCourses(std::int64_t userId) = 0;

    // Review log. A line with an upload id the pupil used before is not added: nothing, then.
    virtual std::optional<std::int64_t> addNotebookReview(const NotebookReview& review) = 0;
    // The line of the pupil's upload with that id.
    virtual std::optional<NotebookReview> notebookReview(std::int64_t userId, std::string_view uploadId) = 0;
    // The entry's log, oldest first.
    virtual std::vector<NotebookReview> notebookReviews(std::int64_t userId, std::int64_t entryId) = 0;

    // Runs work as one transaction on the calling thread: all of its writes or none. Nested calls
    // join the outer transaction.
    virtual void inTransaction(const std::function<void()>& work) = 0;
};

}  // namespace server::store

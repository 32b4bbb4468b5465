/*
 * Turns calls on the Store interface into SQL text with numbered parameters and passes them to
 * execute and select, the two virtual functions a database-specific subclass supplies. Values
 * travel beside the text as SqlValues, and rows come back through a callback that builds the
 * record. The private templates wrap this pattern; their bodies are in SqlStoreQueries.h, which a
 * source file has to include before it calls them. The class has no data members, so everything it
 * knows is in the database, and operations that must succeed together need a transaction around
 * them.
 */
#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "store/Store.h"
#include "store/sql/SqlRow.h"
#include "store/sql/SqlValue.h"

namespace server::store::sql {

// Every operation of the store as SQL that SQLite and PostgreSQL both take; a database adds how
// a statement runs (execute, select) and what a transaction is (inTransaction).
class SqlStore : public Store {
public:
    std::optional<std::string> setting(std::string_view key) override;
    void putSetting(std::string_view key, std::string_view value) override;

    std::optional<UserRecord> userByName(std::string_view name) override;
    std::optional<UserRecord> userById(std::int64_t id) override;
    // The SQLite schema declares user.name UNIQUE, so a second user with the same name cannot get
    // a row; the optional leaves room for having no id to return.
    std::optional<std::int64_t> addUser(const UserRecord& user) override;
    void setPasswordHash(std::int64_t userId, std::string_view hash) override;

    void addToken(const TokenRecord& token) override;
    std::optional<TokenRecord> token(std::string_view hash) override;
    void removeToken(std::string_view hash) override;
    void removeExpiredTokens(std::int64_t now) override;

    std::optional<LoginFailureRecord> loginFailure(std::string_view name) override;
    void putLoginFailure(const LoginFailureRecord& failure) override;
    void clearLoginFailure(std::string_view name) override;
    void removeLoginFailuresBefore(std::int64_t time) override;

    // In the SQLite schema the number starts at 1 and triggers raise it by 1 for a course row
    // inserted, updated or deleted, so one added course moves it from 1 to at least 2. A change
    // confined to another table, such as new file names on a video row, does not move it.
    std::int64_t catalogueVersion() override;
    std::vector<CourseRecord> courses(std::optional<std::int64_t> userId, int offset, int limit) override;
    std::vector<CourseStudy> courseStudies(std::int64_t userId) override;
    int courseCount() override;
    std::optional<CourseRecord> course(std::int64_t courseId, std::optional<std::int64_t> userId) override;
    std::vector<TopicRecord> topics(std::int64_t courseId, std::optional<std::int64_t> userId) override;
    std::optional<TopicRecord> topic(std::int64_t courseId, std::int64_t topicId) override;
    std::vector<VideoRecord> videos(std::int64_t topicId) override;
    std::vector<ExampleRecord> examples(std::int64_t topicId) override;
    std::optional<ExerciseRecord> exercise(std::int64_t exerciseId) override;
    std::vector<ExerciseRecord> exercises(const std::vector<std::int64_t>& exerciseIds) override;
    std::vector<ExerciseRecord> challenge(std::int64_t topicId, int limit) override;

    std::int64_t addCourse(const CourseRecord& course) override;
    // The course row carries topic_count and total_time as ready sums that the store maintains
    // while topics and videos are added. Topics inserted past the store would leave these sums
    // behind.
    std::int64_t addTopic(const TopicRecord& topic) override;
    std::int64_t addVideo(const VideoRecord& video) override;
    std::int64_t addExercise(const ExerciseRecord& exercise) override;
    std::int64_t addExample(const ExampleRecord& example) override;
    void setCoursePicture(std::int64_t courseId, std::string_view picture) override;
    void setVideoFiles(std::int64_t videoId, std::string_view low, std::string_view medium,
                       std::string_view high) override;
    void setExercisePictures(std::int64_t exerciseId, std::string_view content, std::string_view result,
                             std::string_view analysis) override;
    void putStudy(std::int64_t userId, std::int64_t topicId, std::int64_t seconds, int visits) override;

    std::optional<NotebookRecord> notebookEntry(std::int64_t userId, std::int64_t entryId) override;
    // The SQLite schema allows one entry per user and exercise, so this pair identifies at most
    // one row.
    std::optional<NotebookRecord> notebookEntryFor(std::int64_t userId, std::int64_t exerciseId) override;
    std::int64_t addNotebookEntry(const NotebookRecord& entry) override;
    void scheduleNotebookEntry(std::int64_t userId, std::int64_t entryId,
                               const NotebookSchedule& schedule) override;
    bool countPractice(std::int64_t userId, std::int64_t entryId, std::int64_t time,
                       std::int64_t day) override;
    bool postponeNotebookEntry(std::int64_t userId, std::int64_t entryId, std::int64_t fromDay,
                               std::int64_t toDay) override;
    std::vector<NotebookDueDay> notebookDueDays(std::int64_t userId) override;
    std::vector<NotebookRecord> notebook(std::int64_t userId, std::optional<std::int64_t> courseId,
                                         int offset, int limit) override;
    int notebookCount(std::int64_t userId, std::optional<std::int64_t> courseId) override;
    std::vector<NotebookRecord> dueNotebook(std::int64_t userId, std::int64_t day, int offset,
                                            int limit) override;
    int dueCount(std::int64_t userId, std::int64_t day) override;
    std::vector<NotebookCourse> notebookCourses(std::int64_t userId) override;

    // The learning record (SqlStudyRecords.cpp).
    bool addStudyRecord(const StudyRecord& record) override;
    // Sorted by start; a video without stored ranges gives an empty vector.
    std::vector<CoveredRange> coveredRanges(std::int64_t userId, std::int64_t videoId) override;
    // Replaces the whole set rather than adding to it, so the caller passes the old ranges it
    // wants to keep together with the new ones.
    void putCoveredRanges(std::int64_t userId, std::int64_t videoId,
                          const std::vector<CoveredRange>& ranges) override;
    // The numbers are of two kinds: playedMs is an amount to add to the stored sum, while
    // coveredMs is the new total and replaces the old one.
    void addVideoStudy(std::int64_t userId, std::int64_t videoId, std::int64_t playedMs,
                       std::int64_t coveredMs, std::int64_t positionMs, std::int64_t seenAt) override;
    std::optional<VideoStudy> videoStudy(std::int64_t userId, std::int64_t videoId) override;
    void addStudyDay(std::int64_t userId, std::int64_t courseId, std::int64_t day,
                     std::int64_t playedMs) override;
    // A viewing with an older seenAt than the stored one is dropped silently, so late uploads may
    // be passed in without checking first.
    void putLastViewing(std::int64_t userId, const LastViewing& viewing) override;
    std::optional<LastViewing> lastViewing(std::int64_t userId) override;
    // A unique index on user and upload id keeps one upload from being logged twice. Reviews
    // without an upload id store NULL there, and NULLs do not collide in a unique index.
    std::optional<std::int64_t> addNotebookReview(const NotebookReview& review) override;
    std::optional<NotebookReview> notebookReview(std::int64_t userId, std::string_view uploadId) override;
    std::vector<NotebookReview> notebookReviews(std::int64_t userId, std::int64_t entryId) override;

protected:
    // One statement, its values bound to ?1, ?2, ... in order: the number of rows it changed.
    virtual int execute(const std::string& sql, const SqlValues& values) = 0;
    // One statement whose rows are handed to each, in order.
    virtual void select(const std::string& sql, const SqlValues& values,
                        const std::function<void(const SqlRow&)>& each) = 0;

private:
    // The first value binds to ?1, the second to ?2, so their order must follow the numbers in the
    // SQL. A type that SqlValue::of does not take fails to compile.
    template <typename... Values>
    int change(const std::string& sql, const Values&... values);
    // The id an INSERT ... RETURNING id gave; nothing when it inserted no row (ON CONFLICT DO NOTHING).
    template <typename... Values>
    std::optional<std::int64_t> insert(const std::string& sql, const Values&... values);
    // The return type of read decides the record type; no rows gives an empty optional.
    template <typename Read, typename... Values>
    std::optional<std::invoke_result_t<Read, const SqlRow&>> first(const std::string& sql, Read read,
                                                                   const Values&... values);
    // Keeps the order of the rows, so a caller that needs a sorted result puts ORDER BY in the
    // SQL.
    template <typename Read, typename... Values>
    std::vector<std::invoke_result_t<Read, const SqlRow&>> all(const std::string& sql, Read read,
                                                               const Values&... values);

    std::vector<ExerciseOption> options(std::int64_t exerciseId);
};

}  // namespace server::store::sql

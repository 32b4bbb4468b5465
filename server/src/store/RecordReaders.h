/*
 * Copies result columns into records by fixed position, one function template for each kind of
 * row. Nothing checks names, so a select list and its reader have to change together: a column
 * inserted in the middle shifts every later index. Fields held as int are cast down from the row's
 * integer.
 */
#pragma once
// The records the stores read, made from one result row, whatever the database: a row type
// with integer(i), text(i), real(i) and optionalInteger(i) for column i (SQLite's statement,
// PostgreSQL's row). The column order is the one of the stores' *_COLUMNS selects.

#include "store/CourseRecord.h"
#include "store/ExerciseRecord.h"
#include "store/NotebookRecord.h"
#include "store/TopicRecord.h"
#include "store/UserRecord.h"

namespace server::store {

// The disabled flag is stored as a number; anything but 0 counts as true.
template <typename Row>
UserRecord readUser(const Row& row) {
    UserRecord user;
    user.id = row.integer(0);
    user.name = row.text(1);
    user.passwordHash = row.text(2);
    user.sex = static_cast<int>(row.integer(3));
    user.schoolId = row.integer(4);
    user.gradeId = row.integer(5);
    user.photo = row.text(6);
    user.disabled = row.integer(7) != 0;
    user.created = row.integer(8);
    return user;
}

// Columns 0 to 12 are the course's own; 13 to 16 are the figures derived by the query, which has
// to supply them for a guest too.
template <typename Row>
CourseRecord readCourse(const Row& row) {
    CourseRecord course;
    course.id = row.integer(0);
    course.name = row.text(1);
    course.picture = row.text(2);
    course.version = row.text(3);
    course.grade = static_cast<int>(row.integer(4));
    course.gradeName = row.text(5);
    course.subject = static_cast<int>(row.integer(6));
    course.subjectName = row.text(7);
    course.teacher = row.text(8);
    course.semester = static_cast<int>(row.integer(9));
    course.planTime = row.integer(10);
    course.star = static_cast<int>(row.integer(11));
    course.position = static_cast<int>(row.integer(12));
    course.totalTime = row.real(13);
    course.topicCount = static_cast<int>(row.integer(14));
    course.studiedTime = row.integer(15);
    course.watchCount = static_cast<int>(row.integer(16));
    return course;
}

template <typename Row>
TopicRecord readTopic(const Row& row) {
    TopicRecord topic;
    topic.id = row.integer(0);
    topic.courseId = row.integer(1);
    topic.name = row.text(2);
    topic.position = static_cast<int>(row.integer(3));
    topic.totalTime = row.real(4);
    topic.studiedTime = row.integer(5);
    return topic;
}

// The options are not part of this row and stay empty here, so whoever needs them has to fill them
// in separately.
template <typename Row>
ExerciseRecord readExercise(const Row& row) {
    ExerciseRecord exercise;
    exercise.id = row.integer(0);
    exercise.courseId = row.integer(1);
    exercise.topicId = row.integer(2);
    // 2 is the value of ExerciseRole::Example; any other number reads as a challenge question.
    exercise.role = row.integer(3) == 2 ? ExerciseRole::Example : ExerciseRole::Challenge;
    exercise.typeText = row.text(4);
    exercise.levelText = row.text(5);
    exercise.content = row.text(6);
    exercise.result = row.text(7);
    exercise.analysis = row.text(8);
    exercise.imageCount = static_cast<int>(row.integer(9));
    exercise.position = static_cast<int>(row.integer(10));
    return exercise;
}

// Columns 0 to 8 belong to the entry itself, 9 to 13 come from the joined course, topic and
// exercise.
template <typename Row>
NotebookRecord readNotebook(const Row& row) {
    NotebookRecord entry;
    entry.id = row.integer(0);
    entry.userId = row.integer(1);
    entry.exerciseId = row.integer(2);
    entry.created = row.integer(3);
    entry.stage = static_cast<int>(row.integer(4));
    entry.dueDay = row.integer(5);
    entry.practiceCount = static_cast<int>(row.integer(6));
    // Both stay empty for an entry not practised yet, which keeps "never" apart from time 0.
    entry.lastPractice = row.optionalInteger(7);
    entry.lastPracticeDay = row.optionalInteger(8);
    entry.courseId = row.integer(9);
    entry.courseName = row.text(10);
    entry.topicId = row.integer(11);
    entry.topicName = row.text(12);
    entry.questionContent = row.text(13);
    return entry;
}

// For selects whose first column is the count.
template <typename Row>
int readCount(const Row& row) {
    return static_cast<int>(row.integer(0));
}

}  // namespace server::store

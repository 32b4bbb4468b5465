/*
 * Builds the demo catalogue in memory: fourteen courses, and one pupil with study times and
 * notebook entries. Small builders turn text, choices and right positions into questions, and
 * three generators make runs of maths questions from a fixed seed. topics() then shares a course's
 * question bank over the lessons that have videos and makes worked examples from the same
 * questions. build() does this course by course with one page counter, so the order of the calls
 * affects how many pages an example has. The pupil's records point at courses, topics and
 * questions by position, so reordering those lists changes what the records mean.
 */
#include "seed/DemoCatalogue.h"

#include <algorithm>
#include <cstdint>
#include <set>

namespace server::seed {

namespace {

using Course = Catalogue::Course;
using Question = Catalogue::Question;
using Topic = Catalogue::Topic;
using Video = Catalogue::Video;

// One letter for each choice, so a question can have at most six; letter() does not check the
// index.
constexpr const char* LETTERS = "ABCDEF";

std::string letter(std::size_t index) {
    return std::string(1, LETTERS[index]);
}

// The set holds positions in the choices, counted from 0. One loop makes the printed line, the
// answer option and the key, so the three agree: positions 0 and 2 mark options A and C and give
// the key "A、C". A position beyond the choices has no effect.
Question withChoices(const char* type, const char* level, std::string text, std::vector<std::string> choices,
                     const std::set<std::size_t>& right, std::string explanation) {
    Question question;
    question.typeText = type;
    question.levelText = level;
    question.text = std::move(text);
    std::string key;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        question.choices.push_back(letter(i) + ". " + choices[i]);
        question.options.push_back({letter(i), right.count(i) > 0});
        if (right.count(i) > 0) {
            key += (key.empty() ? "" : "、") + letter(i);
        }
    }
    question.key = key;
    question.explanation = std::move(explanation);
    return question;
}

// The right answer is a position counted from 0: 2 marks the third choice, and the key becomes
// "C".
Question single(const char* level, std::string text, std::vector<std::string> choices, std::size_t right,
                std::string explanation) {
    return withChoices("单选题", level, std::move(text), std::move(choices), {right}, std::move(explanation));
}

// The suffix added to the text tells the pupil that several choices may be right, so callers leave
// it out of their own text.
Question multiple(const char* level, std::string text, std::vector<std::string> choices,
                  std::set<std::size_t> right, std::string explanation) {
    return withChoices("多选题", level, std::move(text) + "（多选）", std::move(choices), right,
                       std::move(explanation));
}

// A true-or-false question is a choice question with two fixed choices, so its key is a letter: A
// when the statement is true, B when it is false.
Question judge(const char* level, std::string text, bool right, std::string explanation) {
    return withChoices("判断题", level, std::move(text), {"正确", "错误"}, {right ? 0u : 1u},
                       std::move(explanation));
}

// Leaves choices and options empty: the key is free text, and there is no option to mark as right.
Question written(const char* type, const char* level, std::string text, std::string key,
                 std::string explanation) {
    Question question;
    question.typeText = type;
    question.levelText = level;
    question.text = std::move(text);
    question.key = std::move(key);
    question.explanation = std::move(explanation);
    return question;
}

Question blank(const char* level, std::string text, std::string key, std::string explanation) {
    return written("填空题", level, std::move(text), std::move(key), std::move(explanation));
}

Question open(const char* level, std::string text, std::string key, std::string explanation) {
    return written("解答题", level, std::move(text), std::move(key), std::move(explanation));
}

// A small deterministic generator, so every seed makes the same questions.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed) {}
    // Both ends are included, and high must not be below low, or the divisor could be 0.
    // between(-3, 3) takes the remainder by 7, which is 0 to 6, and shifts it to -3 to 3.
    int between(int low, int high) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low bits of such a generator repeat in short cycles, so the lowest eight are dropped
        // before the remainder is taken.
        return low + static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(high - low + 1));
    }

private:
    // Each draw moves this on, so adding, removing or reordering a draw changes the numbers drawn
    // after it, even with the same seed.
    std::uint32_t state_;
};

// Puts brackets round negative numbers only, as in "(-5) + 3". The trailing underscore is there
// because signed is a keyword.
std::string signed_(int value) {
    return value < 0 ? "(" + std::to_string(value) + ")" : std::to_string(value);
}

// Four different numbers around the right one; returns them and the index of the right one.
std::pair<std::vector<std::string>, std::size_t> numberChoices(Dice& dice, int right) {
    std::vector<int> values{right};
    // Seven numbers lie within 3 of the right one and four are needed, so there are enough
    // different ones. For 13 the choices come from 10 to 16.
    while (values.size() < 4) {
        int candidate = right + dice.between(-3, 3);
        if (std::find(values.begin(), values.end(), candidate) == values.end()) {
            values.push_back(candidate);
        }
    }
    std::size_t at = static_cast<std::size_t>(dice.between(0, 3));
    // Moves the right number to the drawn position; a draw of 0 leaves it first. 13, 11, 16, 10
    // with a draw of 2 becomes 16, 11, 13, 10, and 2 is returned as the index of 13.
    std::swap(values[0], values[at]);
    std::vector<std::string> texts;
    for (int value : values) {
        texts.push_back(std::to_string(value));
    }
    return {texts, at};
}

// Makes additions that cross ten, in four kinds by turns: one right choice, a blank,
// true-or-false, several right choices. A count of 12 gives three of each kind.
std::vector<Question> primaryArithmetic(std::uint32_t seed, int count) {
    Dice dice(seed);
    std::vector<Question> questions;
    for (int i = 0; i < count; ++i) {
        int a = dice.between(3, 9);
        // The lower bound makes the sum at least 11, so the explanation by making ten has
        // something left over: a = 3 allows only 8 or 9, while a = 9 allows 2 to 9. Sums run from
        // 11 to 18.
        int b = dice.between(11 - a, 9);
        int sum = a + b;
        switch (i % 4) {
            case 0: {
                auto [choices, right] = numberChoices(dice, sum);
                // The explanation splits b so that one part fills a up to 10. For 8 + 5, the 5
                // becomes 2 and 3, then 8 + 2 = 10 and 10 + 3 = 13.
                questions.push_back(single(
                    "简单", "计算：" + std::to_string(a) + " + " + std::to_string(b) + " = ？", choices,
                    right,
                    "用凑十法：把 " + std::to_string(b) + " 分成 " + std::to_string(10 - a) + " 和 " +
                        std::to_string(sum - 10) + "，" + std::to_string(a) + " + " + std::to_string(10 - a) +
                        " = 10，10 + " + std::to_string(sum - 10) + " = " + std::to_string(sum) + "。"));
                break;
            }
            case 1:
                questions.push_back(blank(
                    "简单",
                    "在括号里填上合适的数：" + std::to_string(a) + " + （    ） = " + std::to_string(sum),
                    std::to_string(b),
                    "想加法算减法：" + std::to_string(sum) + " - " + std::to_string(a) + " = " +
                        std::to_string(b) + "。"));
                break;
            case 2: {
                bool right = dice.between(0, 1) == 0;
                // A false statement is off by exactly one, so 8 + 5 is shown as 14; the
                // explanation still gives the true sum.
                int shown = right ? sum : sum + 1;
                questions.push_back(judge(
                    "简单",
                    "判断：" + std::to_string(a) + " + " + std::to_string(b) + " = " + std::to_string(shown),
                    right,
                    std::to_string(a) + " + " + std::to_string(b) + " 的得数是 " + std::to_string(sum) +
                        "，所以这道题" + (right ? "是对的。" : "是错的。")));
                break;
            }
            default: {
                int c = dice.between(3, 9);
                // C and D both come to sum + 1, so they are wrong whatever c is. With sum 13 and c
                // = 4 they read 4 + 10 and 15 - 1, each 14.
                questions.push_back(multiple(
                    "中等", "下面哪些算式的得数是 " + std::to_string(sum) + "？",
                    {std::to_string(a) + " + " + std::to_string(b),
                     std::to_string(b) + " + " + std::to_string(a),
                     std::to_string(c) + " + " + std::to_string(sum - c + 1),
                     std::to_string(sum + 2) + " - 1"},
                    {0, 1},
                    "交换两个加数的位置，和不变，所以 A 和 B 的得数都是 " + std::to_string(sum) + "。"));
                break;
            }
        }
    }
    return questions;
}

std::vector<Question> rationalNumbers(std::uint32_t seed, int count) {
    Dice dice(seed);
    std::vector<Question> questions;
    for (int i = 0; i < count; ++i) {
        // a is -12 to -2 and b is 2 to 12, so the signs differ, as the explanation of the addition
        // assumes, and neither is 0.
        int a = -dice.between(2, 12);
        int b = dice.between(2, 12);
        switch (i % 4) {
            case 0: {
                auto [choices, right] = numberChoices(dice, a + b);
                questions.push_back(
                    single("简单", "计算：" + signed_(a) + " + " + signed_(b) + " = ？", choices, right,
                           "异号两数相加，取绝对值较大的加数的符号，再用较大的绝对值减去较小的绝对值，得 " +
                               std::to_string(a + b) + "。"));
                break;
            }
            case 1:
                // Both blanks have the same answer because a is negative: for -7 the absolute
                // value and the opposite are both 7, and the key reads "7；7".
                questions.push_back(blank("简单", signed_(a) + " 的绝对值是（    ），相反数是（    ）。",
                                          std::to_string(-a) + "；" + std::to_string(-a),
                                          "负数的绝对值是它的相反数；只有符号不同的两个数互为相反数。"));
                break;
            case 2:
                // Uses neither a nor b, so this question comes back word for word on every fourth
                // pass.
                questions.push_back(judge("简单", "0 既不是正数，也不是负数。", true,
                                          "0 是正数和负数的分界，它既不是正数也不是负数。"));
                break;
            default:
                questions.push_back(multiple("中等", "下列各数中，是负数的有",
                                             {signed_(a), std::to_string(b), "-0.5", "0"}, {0, 2},
                                             "小于 0 的数是负数，0 不是负数。"));
                break;
        }
    }
    return questions;
}

// Writes the values in the given order, without sorting or removing duplicates, so callers pass
// them ascending and distinct. An empty list gives "{}".
std::string setText(const std::vector<int>& values) {
    std::string text = "{";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(values[i]);
    }
    return text + "}";
}

std::vector<Question> sets(std::uint32_t seed, int count) {
    Dice dice(seed);
    std::vector<Question> questions;
    for (int i = 0; i < count; ++i) {
        // One draw fixes the whole question. With start 3, A is {3, 4, 5, 6}, B is {5, 6, 7} and
        // they share {5, 6}; the overlap has two elements for every start.
        int start = dice.between(1, 5);
        std::vector<int> a{start, start + 1, start + 2, start + 3};
        std::vector<int> b{start + 2, start + 3, start + 4};
        std::vector<int> both{start + 2, start + 3};
        switch (i % 4) {
            case 0:
                // The right set is listed first and is not shuffled, so the answer to this kind is
                // A each time.
                questions.push_back(
                    single("中等", "已知集合 A = " + setText(a) + "，B = " + setText(b) + "，则 A ∩ B = ？",
                           {setText(both), setText({start, start + 1}), setText(b), setText(a)}, 0,
                           "A ∩ B 由既属于 A 又属于 B 的元素组成，即 " + setText(both) + "。"));
                break;
            case 1:
                // The key can be fixed because A and B together run from start to start + 4: four
                // elements and three, less the two shared, make 5.
                questions.push_back(
                    blank("中等",
                          "已知集合 A = " + setText(a) + "，B = " + setText(b) +
                              "，则 A ∪ B 中共有（    ）个元素。",
                          "5",
                          "A ∪ B = " + setText({start, start + 1, start + 2, start + 3, start + 4}) +
                              "，重复的元素只算一次。"));
                break;
            case 2:
                questions.push_back(judge("简单", "空集是任何集合的子集。", true,
                                          "规定空集是任何集合的子集，是任何非空集合的真子集。"));
                break;
            default:
                // start + 9 lies past the last element, start + 3, and A has four elements against
                // the two it shares with B, so C and D are false for every start.
                questions.push_back(multiple(
                    "较难", "设集合 A = " + setText(a) + "，下列关系正确的是",
                    {std::to_string(start) + " ∈ A", setText({start}) + " ⊆ A",
                     std::to_string(start + 9) + " ∈ A", "A ⊆ " + setText(both)},
                    {0, 1},
                    "元素与集合之间用 ∈，集合与集合之间用 ⊆；" + std::to_string(start + 9) + " 不在 A 中。"));
                break;
        }
    }
    return questions;
}

// Pages of a worked example made from a question: the problem, then its analysis, then its answer.
std::vector<std::string> examplePages(const Question& question, int pages) {
    std::string problem = "题目：" + question.text;
    for (const std::string& choice : question.choices) {
        problem += "\n" + choice;
    }
    std::vector<std::string> all{problem, "分析：" + question.explanation, "答案：" + question.key};
    // Shortening drops pages from the end: one page shows the problem alone, two add the analysis
    // and three the answer. Clamping keeps at least the problem and stops resize from adding blank
    // pages.
    all.resize(static_cast<std::size_t>(std::clamp(pages, 1, 3)));
    return all;
}

// A topic before it gets its questions; topics() copies the name and videos and fills in the rest.
struct Lesson {
    std::string name;
    std::vector<Video> videos;  // empty: still being made
};

// Spreads a course's questions over its playable topics and adds worked examples: one during each
// topic's first video and, where a topic has a second video, one in the pause before it.
std::vector<Topic> topics(const std::vector<Lesson>& lessons, const std::vector<Question>& bank,
                          std::size_t firstTopicQuestions, int& pageCycle) {
    std::vector<Topic> result;
    // Lessons without videos are left out of the count, because they become topics without
    // questions and must not take a share of the bank.
    std::size_t playable = static_cast<std::size_t>(std::count_if(
        lessons.begin(), lessons.end(), [](const Lesson& lesson) { return !lesson.videos.empty(); }));
    std::size_t next = 0;
    std::size_t playableIndex = 0;
    for (const Lesson& lesson : lessons) {
        Topic topic;
        topic.name = lesson.name;
        topic.videos = lesson.videos;
        if (!lesson.videos.empty()) {
            std::size_t remaining = bank.size() - std::min(bank.size(), next);
            // A positive firstTopicQuestions sets the first playable topic's share; what remains
            // is divided over the topics left. Twelve questions over three topics with 6 for the
            // first give 6, then 6 / 2 = 3, then 3 / 1 = 3. Rounding down loses nothing, since the
            // last topic divides by 1 and takes the rest.
            std::size_t share = playableIndex == 0 && firstTopicQuestions > 0
                                    ? firstTopicQuestions
                                    : remaining / std::max<std::size_t>(1, playable - playableIndex);
            for (std::size_t i = 0; i < share && next < bank.size(); ++i) {
                topic.questions.push_back(bank[next++]);
            }
            if (!topic.questions.empty()) {
                // Placed in video 0 at 45 percent. The counter gives 1, 2, 3, then again 1 page,
                // and moves only when an example is made.
                topic.examples.push_back({0, 45, examplePages(topic.questions[0], pageCycle++ % 3 + 1)});
                if (topic.videos.size() > 1) {
                    const Question& source =
                        topic.questions[std::min<std::size_t>(1, topic.questions.size() - 1)];
                    // The -1 puts the example in the pause before video 1, the second one. It
                    // shows the topic's second question, or the first again when there is just
                    // one.
                    topic.examples.push_back({1, -1, examplePages(source, pageCycle++ % 3 + 1)});
                }
            }
            ++playableIndex;
        }
        result.push_back(std::move(topic));
    }
    return result;
}

// Arguments go by position with several integers side by side: semester, planned hours and stars
// swapped by mistake would still compile. The topics are left empty for the caller to fill.
Course course(std::string name, std::string version, int grade, std::string gradeName, int subject,
              std::string subjectName, std::string teacher, int semester, int planHours, int star,
              std::string colour) {
    Course course;
    course.name = std::move(name);
    course.version = std::move(version);
    course.grade = grade;
    course.gradeName = std::move(gradeName);
    course.subject = subject;
    course.subjectName = std::move(subjectName);
    course.teacher = std::move(teacher);
    course.semester = semester;
    course.planHours = planHours;
    course.star = star;
    course.colour = std::move(colour);
    return course;
}

}  // namespace

Catalogue DemoCatalogue::build(const std::string& pupilName, const std::string& pupilPassword) {
    Catalogue catalogue;
    // Shared by the topics() calls below. math1 makes four examples with 1, 2, 3 and 1 pages, so
    // the next course starts at 2; adding or moving a course shifts the page counts after it.
    int pageCycle = 0;

    Course math1 =
        course("小学一年级数学", "人教版", 1, "小学一年级", 2, "数学", "王丽", 0, 12, 5, "0x2f6db5");
    // Twelve questions go 6, 3 and 3 to the three lessons with videos. The statement after this
    // one picks the third topic by position, and at(0) throws if that topic has no example, so the
    // third lesson needs to keep a video and a question.
    math1.topics = topics(
        {{"第一单元 20以内的数$第1课 认识11～20", {{"认识11～20（上）", 18}, {"认识11～20（下）", 14}}},
         {"第一单元 20以内的数$第2课 20以内的进位加法", {{"20以内的进位加法", 22}}},
         {"第二单元 认识图形$第3课 认识长方形和正方形", {{"认识长方形和正方形", 16}}},
         {"第二单元 认识图形$第4课 认识三角形和圆", {}}},
        primaryArithmetic(11, 12), 6, pageCycle);
    // A sample question without a picture address, as a faulty back office may serve one: the
    // application still has to let the pupil continue (第3课, which no other journey plays).
    math1.topics[2].examples.at(0).withoutPicture = true;

    Course chinese3 =
        course("小学三年级语文", "部编版", 3, "小学三年级", 1, "语文", "李芳", 0, 10, 4, "0xb5452f");
    // The order of the bank decides where a question goes: six over two lessons with videos put
    // the first three in the first lesson. The last lesson's name has no "$", so it sits outside
    // any folder.
    chinese3.topics =
        topics({{"第一单元 学校生活$第1课 大青树下的小学", {{"课文朗读", 20}, {"字词学习", 15}}},
                {"第一单元 学校生活$第2课 花的学校", {{"花的学校", 24}}},
                {"第二单元 金秋时节$第3课 古诗三首", {}},
                {"习作 我的好朋友", {}}},
               {single("简单", "“坪坝”的“坪”字是什么结构？", {"左右结构", "上下结构", "独体字", "半包围结构"},
                       0, "“坪”由“土”和“平”左右两部分组成，是左右结构。"),
                single("中等", "下列词语中，没有错别字的一项是",
                       {"打扮  摔跤", "打扮  摔交", "打办  摔跤", "打办  摔交"}, 0,
                       "“打扮”的“扮”是提手旁，“摔跤”的“跤”是足字旁。"),
                multiple("中等", "《花的学校》中，作者把花儿想象成了什么？",
                         {"上学的孩子", "地下学校的学生", "严厉的老师", "落下的雨点"}, {0, 1},
                         "课文把花儿想象成在地下学校上课的孩子，雨天放假时跑出来玩耍。"),
                blank("简单", "照样子写词语：五颜六色、（        ）、（        ）",
                      "五光十色、五湖四海（答案不唯一）", "“五……六……”“五……十……”都是含有数字的成语。"),
                judge("简单", "“不同民族的小学生，在同一间教室里学习。”这句话表现了民族团结。", true,
                      "句子写不同民族的孩子在同一间教室学习，表现了各民族的团结和睦。"),
                open("较难", "用“有的……有的……还有的……”写一句话，描写课间的校园。",
                     "课间，同学们有的跳绳，有的踢毽子，还有的在看书。",
                     "这个句式列举同一时间不同的人在做不同的事，要写出三种不同的活动。")},
               0, pageCycle);

    Course english5 =
        course("小学五年级英语", "外研版", 5, "小学五年级", 3, "英语", "张敏", 1, 8, 4, "0x2f9e6b");
    // The 0 before pageCycle sets no fixed first share, so the six questions split evenly, three
    // to each lesson with videos.
    english5.topics = topics(
        {{"Module 1$Unit 1 We lived in a small house", {{"Unit 1 课文讲解", 20}, {"Unit 1 句型练习", 12}}},
         {"Module 1$Unit 2 She didn't have a television", {{"Unit 2 课文讲解", 18}}},
         {"Module 2$Unit 1 What did she have for lunch", {}}},
        {single("简单", "—Did you live in a big house?  —No, we ____.",
                {"didn't", "don't", "aren't", "wasn't"}, 0,
                "一般过去时的问句用 did 提问，否定回答用 didn't。"),
         single("简单", "There ____ only one room in my grandma's house long ago.",
                {"is", "are", "was", "were"}, 2, "long ago 表示过去，主语 one room 是单数，用 was。"),
         multiple("中等", "下列哪些是动词的过去式？", {"lived", "have", "watched", "go"}, {0, 2},
                  "lived 和 watched 是规则动词加 -ed 构成的过去式，have 和 go 是原形。"),
         blank("中等", "用所给词的适当形式填空：She ________ (not have) a television then.", "didn't have",
               "then 表示过去，否定句用 didn't 加动词原形。"),
         judge("简单", "“Now she has got a big house.” 描述的是现在的情况。", true,
               "now 表示现在，has got 是现在时。"),
         single("中等", "Lingling ____ to school by bus yesterday.", {"go", "goes", "went", "going"}, 2,
                "yesterday 表示过去，用过去式 went。")},
        0, pageCycle);

    Course science6 =
        course("小学六年级科学", "教科版", 6, "小学六年级", 9, "科学", "陈刚", 0, 8, 3, "0x6b4fb5");
    science6.topics = topics(
        {{"第一单元 微小世界$第1课 放大镜", {{"放大镜的秘密", 16}}},
         {"第一单元 微小世界$第2课 怎样放得更大", {{"显微镜的发明", 20}}},
         {"科学实验安全须知", {{"实验安全", 12}}},
         {"第二单元 物质的变化$第3课 物质发生了什么变化", {}}},
        {single("简单", "放大镜的镜片有什么特点？",
                {"中间厚、边缘薄", "中间薄、边缘厚", "厚薄一样", "是平的"}, 0,
                "放大镜是凸透镜，中间厚、边缘薄。"),
         judge("简单", "可以用放大镜直接观察太阳。", false, "放大镜会聚光线，直接看太阳会伤害眼睛。"),
         single("中等", "用自制的显微镜第一次观察到微生物的科学家是",
                {"列文虎克", "牛顿", "爱迪生", "伽利略"}, 0,
                "列文虎克用自己磨制的透镜做成显微镜，第一次看到了微生物。"),
         multiple("中等", "下列哪些工具可以把物体放大？",
                  {"放大镜", "显微镜", "平面镜", "装满水的圆形玻璃瓶"}, {0, 1, 3},
                  "凸透镜一类的工具都能放大物体，平面镜成的像和物体一样大。"),
         blank("简单", "做实验时，用过的火柴要放进（          ）里。", "废物杯",
               "用过的火柴可能还有余火，要放进废物杯，不能随手乱扔。"),
         open("中等", "为什么给试管里的液体加热时，试管口不能对着人？", "液体沸腾时可能喷出，烫伤别人。",
              "加热时液体可能突然沸腾溅出，试管口对着人容易造成烫伤。")},
        0, pageCycle);

    Course math7 =
        course("初中一年级数学", "北师大版", 7, "初中一年级", 2, "数学", "赵强", 0, 20, 5, "0x2f5fb5");
    // Shared out as in math1: 6, 3 and 3. The notebook below refers to question 3 of the first
    // topic, so that topic needs at least four questions.
    math7.topics =
        topics({{"第一章 丰富的图形世界$1.1 生活中的立体图形", {{"立体图形", 20}, {"棱柱与圆柱", 16}}},
                {"第一章 丰富的图形世界$1.2 展开与折叠", {{"展开与折叠", 18}}},
                {"第二章 有理数及其运算$2.1 有理数", {{"有理数的分类", 22}}},
                {"第二章 有理数及其运算$2.2 数轴", {}}},
               rationalNumbers(71, 12), 6, pageCycle);

    Course physics8 =
        course("初中二年级物理", "人教版", 8, "初中二年级", 4, "物理", "孙伟", 0, 16, 4, "0x1f7f8f");
    // The second question asks for the wrong practice, so its right choice, position 3, is the
    // false statement. The blank's key lists its answers in the order of the gaps, separated by
    // "；".
    physics8.topics = topics(
        {{"第一章 机械运动$第1节 长度和时间的测量", {{"长度的测量", 20}, {"时间的测量", 14}}},
         {"第一章 机械运动$第2节 运动的描述", {{"参照物", 18}}},
         {"第二章 声现象$第1节 声音的产生与传播", {}}},
        {single("简单", "长度的国际单位是", {"米", "千米", "厘米", "毫米"}, 0,
                "国际单位制中，长度的基本单位是米（m）。"),
         single(
             "中等", "用刻度尺测量物体长度时，下列做法错误的是",
             {"刻度尺要与被测长度平行", "读数时视线要正对刻度线", "可以从任意整刻度线量起", "读数时不必估读"},
             3, "读数时要估读到分度值的下一位。"),
         multiple("中等", "下列关于误差的说法，正确的是",
                  {"误差不能消除", "多次测量取平均值可以减小误差", "误差就是测量中的错误",
                   "选用精密的仪器可以减小误差"},
                  {0, 1, 3}, "误差只能减小不能消除；错误是不按规则操作造成的，可以避免。"),
         blank("简单", "1 h = （    ） min = （      ） s", "60；3600",
               "1 h = 60 min，1 min = 60 s，所以 1 h = 3600 s。"),
         single("中等", "坐在行驶的汽车里的乘客，以哪个物体为参照物是静止的？",
                {"路边的树", "汽车的座椅", "迎面驶来的汽车", "地面"}, 1,
                "乘客相对于座椅的位置没有变化，所以以座椅为参照物，乘客是静止的。"),
         open("较难", "“太阳从东方升起”是以什么为参照物的？说明理由。", "以地面（地球）为参照物。",
              "太阳相对于地面的位置在变化，以地面为参照物，太阳是运动的。")},
        0, pageCycle);

    Course chemistry9 =
        course("初中三年级化学", "人教版", 9, "初中三年级", 5, "化学", "周敏", 0, 16, 4, "0x8f3f6f");
    chemistry9.topics =
        topics({{"第一单元 走进化学世界$课题1 物质的变化和性质", {{"物理变化和化学变化", 22}}},
                {"第一单元 走进化学世界$课题2 化学是一门以实验为基础的科学",
                 {{"蜡烛燃烧的探究", 18}, {"吸入与呼出的气体", 14}}},
                {"第二单元 我们周围的空气$课题1 空气", {}}},
               {single("简单", "下列变化属于化学变化的是", {"冰雪融化", "纸张燃烧", "酒精挥发", "玻璃破碎"},
                       1, "纸张燃烧生成了新物质，属于化学变化；其余只是状态或形状改变。"),
                single("简单", "下列属于物质化学性质的是", {"颜色", "密度", "可燃性", "熔点"}, 2,
                       "可燃性要通过化学变化才能表现出来，是化学性质。"),
                multiple("中等", "蜡烛燃烧时，可以观察到的现象有",
                         {"火焰分为三层", "罩在火焰上方的烧杯内壁出现水雾", "生成了二氧化碳", "蜡烛逐渐变短"},
                         {0, 1, 3}, "“生成了二氧化碳”是实验结论，不是观察到的现象。"),
                blank("中等", "与吸入的空气相比，人体呼出的气体中（        ）和（        ）的含量较多。",
                      "二氧化碳；水蒸气", "呼出的气体能使澄清石灰水变浑浊，对着干燥玻璃片呼气会出现水雾。"),
                judge("简单", "有发光、放热现象的变化一定是化学变化。", false,
                      "电灯通电时发光、放热，但没有新物质生成，是物理变化。"),
                open("较难", "怎样证明蜡烛燃烧生成了二氧化碳？",
                     "在火焰上方罩一个内壁涂有澄清石灰水的烧杯，石灰水变浑浊。",
                     "二氧化碳能使澄清石灰水变浑浊，这是检验二氧化碳的常用方法。")},
               0, pageCycle);

    Course english8 =
        course("初中二年级英语", "外研版", 8, "初中二年级", 3, "英语", "吴静", 0, 14, 3, "0x3f8f3f");
    // Positions 0, 1 and 3 become the key "A、B、D". The explanation there names choice C by its
    // letter, so reordering the choices would make it wrong.
    english8.topics = topics(
        {{"Module 1 How to learn English$Unit 1 Let's try to speak English as much as possible",
          {{"Unit 1 Listening and speaking", 20}}},
         {"Module 1 How to learn English$Unit 2 You should smile at her!",
          {{"Unit 2 Reading", 18}, {"Unit 2 Writing", 12}}},
         {"Module 2 My home town and my country$Unit 1 It's taller than many other buildings", {}}},
        {single("简单", "Let's try ____ English as much as possible.",
                {"speak", "to speak", "speaking", "spoke"}, 1, "try to do sth. 表示“尽力做某事”。"),
         single("中等", "Why not ____ the new words in your notebook?",
                {"write down", "to write down", "writing down", "wrote down"}, 0, "Why not 后面接动词原形。"),
         multiple("中等", "下列哪些句子可以用来提建议？",
                  {"You should smile at her.", "Why don't you ask your teacher?", "She smiled at me.",
                   "How about listening to the radio?"},
                  {0, 1, 3}, "should、Why don't you ...? 和 How about ...? 都可以提建议；C 只是陈述事实。"),
         blank("中等",
               "根据汉语完成句子：我们应该尽可能多地说英语。We should speak English ____ ____ ____ ____.",
               "as much as possible", "as much as possible 意为“尽可能多”。"),
         judge("简单", "“It's a good idea to ...” 可以用来提建议。", true,
               "It's a good idea to do sth. 意为“做某事是个好主意”。"),
         single("较难", "—I often forget new words.  —You'd better ____ them every day.",
                {"review", "to review", "reviewing", "reviewed"}, 0, "had better 后面接动词原形。")},
        0, pageCycle);

    Course math10 =
        course("高中一年级数学", "人教A版", 10, "高中一年级", 2, "数学", "郑华", 0, 30, 5, "0x23468f");
    // The second topic starts at bank position 6, where 6 % 4 = 2 gives the question on the empty
    // set; the notebook entry for course 8, topic 1 points at it.
    math10.topics =
        topics({{"第一章 集合与常用逻辑用语$1.1 集合的概念", {{"集合的含义", 24}, {"元素与集合的关系", 16}}},
                {"第一章 集合与常用逻辑用语$1.2 集合间的基本关系", {{"子集与真子集", 20}}},
                {"第二章 一元二次函数、方程和不等式$2.1 等式性质与不等式性质", {{"不等式的性质", 18}}},
                {"第二章 一元二次函数、方程和不等式$2.2 基本不等式", {}}},
               sets(101, 12), 6, pageCycle);

    Course physics11 =
        course("高中二年级物理", "人教版", 11, "高中二年级", 4, "物理", "冯涛", 0, 24, 4, "0x7f5f1f");
    physics11.topics = topics(
        {{"第九章 静电场及其应用$第1节 电荷", {{"电荷及其守恒", 20}}},
         {"第九章 静电场及其应用$第2节 库仑定律", {{"库仑定律", 22}, {"库仑定律的应用", 16}}},
         {"第十章 静电场中的能量$第1节 电势能和电势", {}}},
        {single("简单", "元电荷 e 的数值约为", {"1.6×10^-19 C", "1.6×10^19 C", "9.0×10^9 C", "1 C"}, 0,
                "元电荷是最小的电荷量，e ≈ 1.6×10^-19 C。"),
         judge("简单", "摩擦起电的实质是创造了电荷。", false,
               "摩擦起电是电子从一个物体转移到另一个物体，电荷既不会创生也不会消灭。"),
         single("中等", "真空中两个点电荷的电荷量不变，距离变为原来的 2 倍，它们之间的库仑力变为原来的",
                {"2 倍", "4 倍", "1/2", "1/4"}, 3, "F = kq1q2/r²，距离变为 2 倍，力变为原来的 1/4。"),
         multiple(
             "中等", "关于点电荷，下列说法正确的是",
             {"点电荷是一种理想化模型", "体积很小的带电体一定能看成点电荷",
              "带电体的大小对问题的影响可以忽略时，可看成点电荷", "点电荷的电荷量一定很小"},
             {0, 2},
             "能否看成点电荷，要看带电体的大小和形状对所研究的问题有没有影响，与体积和电荷量的大小无关。"),
         blank("中等", "静电力常量 k =（          ）N·m²/C²", "9.0×10^9",
               "库仑定律 F = kq1q2/r² 中，k = 9.0×10^9 N·m²/C²。"),
         open("较难", "两个完全相同的金属小球分别带电 +3q 和 -q，接触后再分开，各带电多少？", "各带 +q。",
              "接触后电荷先中和再平分：(3q - q) ÷ 2 = q。")},
        0, pageCycle);

    Course chemistry10 =
        course("高中一年级化学", "苏教版", 10, "高中一年级", 5, "化学", "何琳", 0, 24, 3, "0x5f2f8f");
    chemistry10.topics = topics(
        {{"专题1 物质的分类及计量$第一单元 物质及其反应的分类", {{"物质的分类", 20}}},
         {"专题1 物质的分类及计量$第二单元 物质的化学计量", {{"物质的量", 24}, {"摩尔质量", 14}}},
         {"专题2 研究物质的基本方法$第一单元 研究物质的实验方法", {}}},
        {single("简单", "下列物质属于纯净物的是", {"空气", "海水", "蒸馏水", "石灰石"}, 2,
                "蒸馏水只由水一种物质组成，是纯净物。"),
         single("中等", "下列反应属于置换反应的是",
                {"Fe + CuSO4 = FeSO4 + Cu", "CaO + H2O = Ca(OH)2", "2H2O2 = 2H2O + O2↑",
                 "NaOH + HCl = NaCl + H2O"},
                0, "一种单质和一种化合物反应，生成另一种单质和另一种化合物的反应是置换反应。"),
         blank("中等", "1 mol H2O 的质量是（    ）g，约含有（            ）个水分子。", "18；6.02×10^23",
               "H2O 的摩尔质量是 18 g/mol；1 mol 任何粒子约含 6.02×10^23 个。"),
         multiple("中等", "下列说法正确的是",
                  {"摩尔是物质的量的单位", "1 mol 任何粒子的数目约为 6.02×10^23", "氧气的摩尔质量是 32 g",
                   "物质的量是一个基本物理量"},
                  {0, 1, 3}, "摩尔质量的单位是 g/mol，氧气的摩尔质量是 32 g/mol。"),
         judge("简单", "CO2 的摩尔质量是 44 g/mol。", true, "CO2 的相对分子质量是 12 + 16 × 2 = 44。"),
         open("较难", "4 g NaOH 的物质的量是多少？", "0.1 mol", "n = m ÷ M = 4 g ÷ 40 g/mol = 0.1 mol。")},
        0, pageCycle);

    Course biology12 =
        course("高中三年级生物", "人教版", 12, "高中三年级", 6, "生物", "许洁", 1, 20, 4, "0x2f7f4f");
    biology12.topics = topics(
        {{"第1章 走近细胞$第1节 细胞是生命活动的基本单位", {{"细胞学说", 20}}},
         {"第1章 走近细胞$第2节 细胞的多样性和统一性", {{"原核细胞和真核细胞", 22}, {"显微镜的使用", 12}}},
         {"第2章 组成细胞的分子$第1节 细胞中的元素和化合物", {}}},
        {single("简单", "细胞学说的主要建立者是", {"施莱登和施旺", "达尔文", "孟德尔", "沃森和克里克"}, 0,
                "德国科学家施莱登和施旺建立了细胞学说。"),
         judge("简单", "病毒没有细胞结构，但它的生命活动离不开细胞。", true,
               "病毒只有寄生在活细胞中才能繁殖。"),
         single("中等", "原核细胞与真核细胞最主要的区别是",
                {"有无细胞膜", "有无以核膜为界限的细胞核", "有无核糖体", "有无遗传物质"}, 1,
                "原核细胞没有以核膜为界限的细胞核，这是二者最主要的区别。"),
         multiple("中等", "下列生物属于原核生物的是", {"大肠杆菌", "蓝细菌", "酵母菌", "草履虫"}, {0, 1},
                  "酵母菌是真菌，草履虫是原生动物，它们都是真核生物。"),
         blank("中等", "使用高倍显微镜时，应先在（        ）下找到物像，再换用高倍物镜。", "低倍镜",
               "低倍镜视野大，容易找到物像，移到视野中央后再换高倍镜。"),
         open("较难", "为什么说细胞是生命活动的基本单位？",
              "细胞是生物体结构和功能的基本单位，生命活动都在细胞内或在细胞参与下完成。",
              "单细胞生物靠一个细胞完成各种生命活动，多细胞生物依赖各种分化的细胞密切合作。")},
        0, pageCycle);

    Course geography7 =
        course("初中一年级地理", "湘教版", 7, "初中一年级", 8, "地理", "林峰", 0, 12, 3, "0x1f6f9f");
    geography7.topics = topics(
        {{"第一章 让我们走进地理$第一节 我们身边的地理", {{"身边的地理", 16}}},
         {"第二章 地球的面貌$第一节 认识地球", {{"地球的形状和大小", 20}, {"地球的运动", 14}}},
         {"第二章 地球的面貌$第二节 地球仪和经纬网", {}}},
        {single("简单", "地球的平均半径约为", {"6371 千米", "4 万千米", "6371 米", "1 万千米"}, 0,
                "地球的平均半径约 6371 千米，赤道周长约 4 万千米。"),
         single("中等", "地球自转的方向是", {"自东向西", "自西向东", "自南向北", "自北向南"}, 1,
                "地球绕地轴自西向东旋转。"),
         multiple("中等", "能够证明地球是球体的现象有",
                  {"麦哲伦船队环球航行", "月食时地球的影子是圆弧形", "太阳东升西落", "站得高，看得远"},
                  {0, 1, 3}, "太阳东升西落是地球自转造成的，不能说明地球的形状。"),
         blank("简单", "地球自转一周的时间约为（    ）小时。", "24", "地球自转一周约 24 小时，就是一天。"),
         judge("简单", "昼夜交替现象是由地球公转产生的。", false,
               "昼夜交替是地球自转产生的，四季变化才是公转产生的。"),
         open("中等", "举例说明地理就在我们身边。", "天气变化影响我们的出行，不同地区的人饮食习惯不同……",
              "衣食住行、天气、地形、交通都和地理有关，答出合理的例子即可。")},
        0, pageCycle);

    Course history11 =
        course("高中二年级历史", "部编版", 11, "高中二年级", 7, "历史", "韩雪", 0, 16, 0, "0x8f2f2f");
    // No lesson has a video, so the division by playable topics is never reached. The course gets
    // two topics without questions or examples, and the page counter does not move.
    history11.topics = topics({{"第一单元 从中华文明起源到秦汉大一统$第1课 中华文明的起源与早期国家", {}},
                               {"第一单元 从中华文明起源到秦汉大一统$第2课 诸侯纷争与变法运动", {}}},
                              {}, 0, pageCycle);

    // This order sets the course indices used below: 0 is math1, 1 chinese3, 4 math7 and 8 math10.
    // The courses are copied here, so a later change to one of the variables would not reach the
    // catalogue.
    catalogue.courses = {math1,    chinese3, english5,  science6,    math7,     physics8,   chemistry9,
                         english8, math10,   physics11, chemistry10, biology12, geography7, history11};

    Catalogue::Pupil pupil;
    pupil.name = pupilName;
    pupil.password = pupilPassword;
    // Course, topic, seconds, visits: the first row is 420 seconds and 3 visits on the first topic
    // of math1.
    pupil.study = {{0, 0, 420, 3}, {0, 1, 200, 2}, {1, 0, 240, 2},
                   {4, 0, 600, 4}, {8, 0, 900, 5}, {8, 1, 300, 1}};
    // Course, topic, question, days since the entry was made, then the days of practice. The first
    // entry is 14 days old and was practised 13, 11 and 7 days ago; a practice has to be later
    // than its entry. Questions count within their topic: question 1 of topic 1 in math1 is the
    // eighth of its bank, since the first topic took six.
    pupil.notebook = {{0, 0, 0, 14, {13, 11, 7}}, {0, 0, 2, 9, {8}},      {0, 1, 1, 5, {4, 2}},
                      {4, 0, 0, 2, {}},           {4, 0, 3, 1, {}},       {8, 0, 1, 0, {}},
                      {8, 1, 0, 5, {}},           {1, 0, 0, 9, {8, 6, 2}}};
    catalogue.pupils.push_back(pupil);
    return catalogue;
}

}  // namespace server::seed

// Scripts as large as the size limit allows, each made of one construct the
// compiler recurses on (or repeats work on) nested as deep as that size
// takes: none crashes or hangs the compiler; each compiles or is refused with
// its lines on the bitmap, and the next script runs. Also every entry into
// script code, global initialisers and destructors included, under the time
// limit.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "RepeatedText.h"
#include "ScriptWorld.h"
#include "script_limits.h"
#include "script_nesting.h"

namespace {

const char* const kDeclarations =
    "int x = 1; bool b = false; int f(int a) { return a; } array<int> list = {0}; funcdef void F();\n";

// head + open * n + middle + close * n + tail, with n as large as the size limit lets it be.
struct NestingCase {
    const char* name;
    const char* head;
    const char* open;
    const char* middle;
    const char* close;
    const char* tail;
    bool compiles;  // else refused, with the compiler's lines on the bitmap

    std::string text(size_t limit) const {
        std::string start = std::string(kDeclarations) + head;
        size_t fixed = start.size() + std::string(middle).size() + std::string(tail).size();
        size_t level = std::string(open).size() + std::string(close).size();
        size_t count = (limit - fixed) / level;
        return start + repeated(open, count) + middle + repeated(close, count) + tail;
    }
};

// What the compiler would recurse on past its stack, or take hours over, is
// refused by the look before compiling (statements are at most
// kMaxStatementTokens long); what is left compiles on a stack sized for it.
const NestingCase kNesting[] = {
    {"nested parentheses", "void render() { x = ", "(", "x", ")", "; }", false},
    {"parentheses left open", "void render() { x = ", "(", "", "", " }", false},
    {"nested blocks", "void render() { ", "{", "", "}", " }", true},
    {"if without braces", "void render() { ", "if (b) ", "x = 2;", "", " }", false},
    {"else if chain", "void render() { ", "if (b) x = 2; else ", "x = 3;", "", " }", true},
    {"while without braces", "void render() { ", "while (b) ", "x = 2;", "", " }", false},
    {"for without braces", "void render() { ", "for (; b;) ", "x = 2;", "", " }", false},
    {"nested for loops", "void render() { ", "for (; b;) { ", "x = 2;", "}", " }", true},
    {"nested do while", "void render() { ", "do ", "x = 2;", " while (b);", " }", false},
    {"nested switch", "void render() { ", "switch (x) { case 2: ", "x = 2;", "}", " }", true},
    {"chain of assignments", "void render() { ", "x = ", "x", "", "; }", false},
    {"chain of minus and plus", "void render() { x = ", "-+", "x", "", "; }", false},
    {"chain of not", "void render() { b = ", "!", "b", "", "; }", false},
    {"chain of ?: in the middle", "void render() { x = ", "b ? ", "x", " : x", "; }", false},
    {"chain of ?: at the end", "void render() { x = ", "b ? x : ", "x", "", "; }", false},
    {"chain of binary operators", "void render() { x = ", "x + ", "x", "", "; }", false},
    {"nested calls", "void render() { x = ", "f(", "x", ")", "; }", false},
    {"nested constructor calls", "void render() { x = ", "int(", "x", ")", "; }", false},
    {"nested indexing", "void render() { x = ", "list[", "0", "]", "; }", false},
    {"nested negated parentheses", "void render() { b = ", "(!", "b", ")", "; }", false},
    {"nested initialiser lists", "void render() { array<int> a = ", "{", "", "}", "; }", false},
    {"nested initialiser lists of a global", "array<int> g = ", "{", "", "}", "; void render() {}", false},
    {"nested parentheses of a global", "int g = ", "(", "1", ")", "; void render() {}", false},
    {"nested namespaces", "", "namespace n { ", "int h() { return 1; }", "} ", "void render() {}", true},
    {"nested lambdas", "void render() { ", "F@ l = function() { ", "", "}; ", "}", true},
    {"nested type arguments", "void render() { ", "array<", "int", ">", " a; }", false},
    {"nested casts", "void render() { x = ", "cast<int>(", "x", ")", "; }", false},
    {"a long name", "void render() { int ", "n", "", "", " = 1; }", true},
    {"a long function name", "void ", "n", "", "", "() {} void render() {}", true},
    {"a call with many arguments", "void render() { f(", "x, ", "x", "", "); }", false},
};

}  // namespace

class CompilerLimitsTest : public ScriptTest {
protected:
    void TearDown() override {
        unsetenv("TRELLSCRIPT_TIME_LIMIT_MS");
        ScriptTest::TearDown();
    }
};

TEST_F(CompilerLimitsTest, EveryNestingConstructAtTheSizeLimitCompilesOrIsRefused) {
    for (const NestingCase& c : kNesting) {
        std::string text = c.text(kMaxScriptBytes);
        ASSERT_LE(text.size(), kMaxScriptBytes) << c.name;
        ASSERT_GT(text.size(), kMaxScriptBytes - 64) << c.name;
        size_t before = ScriptWorld::get().logSize();
        void* context = load("deep.ks", text, 200, 100);
        ASSERT_NE(context, nullptr) << c.name;
        start(context);
        const CBitMap* b = frame(context, 1);
        ASSERT_NE(b, nullptr) << c.name;
        // The scripts that compile draw nothing; a refused one shows the compiler's lines.
        bool refused = ink(b, 0, 0, 200, 20) > 10;
        EXPECT_EQ(refused, !c.compiles) << c.name << ":\n" << ScriptWorld::get().logFrom(before).substr(0, 2000);
        release(context);
        expectNextScriptRuns(c.name);
    }
    // The compiler's lines of the refused scripts used up the log's rate
    // limit: let it fill up again for the tests after this one.
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
}

TEST_F(CompilerLimitsTest, ALargerScriptIsRefused) {
    std::string text = "void render() {}\n" + repeated(" ", kMaxScriptBytes);
    void* context = load("large.ks", text.substr(0, kMaxScriptBytes + 1), 200, 100);
    ASSERT_NE(context, nullptr);
    start(context);
    EXPECT_GT(ink(frame(context, 1), 0, 0, 200, 20), 10) << "no error line on the bitmap";
    EXPECT_NE(log().find("is larger than " + std::to_string(kMaxScriptBytes) + " bytes"), std::string::npos) << log();
}

TEST_F(CompilerLimitsTest, DeepTypesAndLongStatementsAreRefusedWithACompilerLine) {
    auto type = [](int depth) { return repeated("array<", depth) + "int" + repeated(">", depth); };
    // A statement of `count` tokens: x = ( ... (x) ... );
    auto statement = [](int count) {
        int levels = (count - 4) / 2;
        return "int x = 1; void render() { x = " + repeated("(", levels) + "x" + repeated(")", levels) + "; }";
    };
    const char* const kTypes = "Type arguments nest deeper than";
    const char* const kLong = "A statement longer than";
    struct Case {
        std::string name;
        std::string text;
        const char* refusal;  // null when it compiles
    };
    const Case cases[] = {
        {"types at the limit", type(kMaxTypeNesting) + " g; void render() {}", nullptr},
        {"types past the limit", type(kMaxTypeNesting + 1) + " g; void render() {}", kTypes},
        {"types past the limit in a cast", "void render() { cast<" + type(kMaxTypeNesting) + ">(null); }", kTypes},
        {"types at the limit in a row", type(kMaxTypeNesting) + " g; " + type(kMaxTypeNesting) + " h; void render() {}",
         nullptr},
        {"types in a comment", "/* " + type(40) + " */ void render() {}", nullptr},
        {"types in a string", "void render() { string s = \"" + type(40) + "\"; }", nullptr},
        {"comparisons", "int a = 1; bool c = a < a && a < a && a < a && a < a && a < a && a < a && a < a && a < a "
                        "&& a < a && a < a; void render() {}",
         nullptr},
        {"a statement at the limit", statement(kMaxStatementTokens), nullptr},
        {"a statement past the limit", statement(kMaxStatementTokens + 2), kLong},
        {"a for loop's head ends no statement", "int x = 1; void render() { " + repeated("for (;;) ", 200) + "x = 1; }",
         kLong},
    };
    for (const Case& c : cases) {
        size_t before = ScriptWorld::get().logSize();
        void* context = load("refused.ks", c.text, 200, 100);
        ASSERT_NE(context, nullptr) << c.name;
        std::string logged = ScriptWorld::get().logFrom(before);
        for (const char* refusal : {kTypes, kLong})
            EXPECT_EQ(logged.find(refusal) != std::string::npos, c.refusal == refusal) << c.name << ":\n" << logged;
        EXPECT_EQ(logged.find("Error compiling script...") != std::string::npos, c.refusal != nullptr)
            << c.name << ":\n" << logged;
        release(context);
    }
}

TEST_F(CompilerLimitsTest, EveryEntryIntoScriptCodeEndsByTheTimeLimit) {
    setenv("TRELLSCRIPT_TIME_LIMIT_MS", "300", 1);
    const char* const kTimedOut = "The script was aborted before it could finish. Probably it timed out.";
    // A global's initialiser runs while the script loads: the script then fails to load.
    void* looping = load("init.ks", "int f() { while (true) {} return 1; } int g = f(); void render() {}", 200, 100);
    ASSERT_NE(looping, nullptr);
    start(looping);
    EXPECT_GT(ink(frame(looping, 1), 0, 0, 200, 20), 10) << "no error line on the bitmap";
    EXPECT_NE(log().find(kTimedOut), std::string::npos) << log();
    EXPECT_NE(log().find("Failed to initialize global variable 'g'"), std::string::npos) << log();
    release(looping);
    expectNextScriptRuns("a looping initialiser");

    // A global's destructor runs when the script is released, outside any call.
    size_t before = ScriptWorld::get().logSize();
    void* destructor = load("destructor.ks", "class A { ~A() { while (true) {} } } A a; void render() {}", 200, 100);
    ASSERT_NE(destructor, nullptr);
    start(destructor);
    frame(destructor, 1);
    release(destructor);
    EXPECT_NE(ScriptWorld::get().logFrom(before).find(kTimedOut), std::string::npos) << ScriptWorld::get().logFrom(before);
    expectNextScriptRuns("a looping destructor");
}

// The shape library beside a script: at the size limit it is read, one byte
// over it is refused with a line naming it, and the file is left as it was.
TEST_F(CompilerLimitsTest, AShapeLibraryOverTheSizeLimitIsRefusedAndLeftAlone) {
    const std::string head = "<Shapes><Commands width=\"10\" height=\"10\"><MoveTo x=\"1\" y=\"1\"/></Commands>";
    const std::string tail = "</Shapes>\n";
    const std::string refused = "shapes.xml: larger than " + std::to_string(kMaxShapesFileBytes) + " bytes";
    struct Case {
        const char* name;
        uintmax_t size;
        int shapes;
    } cases[] = {
        {"one byte over the limit", kMaxShapesFileBytes + 1, 0},
        {"at the limit", kMaxShapesFileBytes, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = head + std::string(c.size - head.size() - tail.size(), ' ') + tail;
        writeFile("shapes.xml", text);
        const size_t logged = log().size();
        void* context = load("shaped.ks", "void render() {}\n");
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(t.ScriptGetNumberOfShapes(context), c.shapes);
        EXPECT_EQ(log().find(refused, logged) != std::string::npos, c.size > kMaxShapesFileBytes) << log();
        std::ifstream in(ScriptWorld::get().folder + "shapes.xml", std::ios::binary);
        const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(after == text) << "the file is read, never changed";
        release(context);
    }
    std::filesystem::remove(ScriptWorld::get().folder + "shapes.xml");
}

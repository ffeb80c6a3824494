// The script language's values: colour helpers, text, fonts, the control
// block functions, time and beat counting, and the audio and beat inputs.

#include <iterator>
#include <string>
#include <utility>

#include "ScriptWorld.h"

// Fixture whose run() wraps given statements in init() and render(), so each test reads its
// results back through printed().
class LanguageTest : public ScriptTest {
protected:
    // Runs init() then one render() at time 1 of a script printing "key=value" lines.
    void run(const std::string& body, const std::string& initBody = "") {
        // The file name is always values.ks, so each run() overwrites the script written by the
        // previous one.
        void* c = load("values.ks", "void init() {" + initBody + "} void render() {" + body + "}");
        ASSERT_NE(c, nullptr);
        start(c);
        frame(c, 1);
    }
};

TEST_F(LanguageTest, ColourHelpersGiveTheWorkedValues) {
    run("Print(\"encode=\" + EncodeColor(300, 0, 0, 255));"
        "Print(\"fade=\" + FadeColor(0x80FF8040, 128));"
        "Print(\"normal=\" + NormalizeColor(0xFF402010));"
        "Print(\"normalBlack=\" + NormalizeColor(0x12000000));"
        "Print(\"intensity=\" + SetColorIntensity(0xFF112233, 999));"
        "Print(\"from=\" + ColorInterpolate(0xFF102030, 0x80FFFFFF, 0, 7));"
        "Print(\"to=\" + ColorInterpolate(0xFF102030, 0x80FFFFFF, 7, 7));"
        "Print(\"noSteps=\" + ColorInterpolate(0xFF102030, 0x80FFFFFF, 3, 0));"
        "Print(\"red=\" + uint(Red)); Print(\"pink=\" + uint(Pink)); Print(\"gray=\" + uint(Gray));");
    // Each value is printed as an unsigned decimal and compared with std::to_string of the
    // expected word.
    struct Case {
        const char* key;
        uint32_t expected;
    } cases[] = {{"encode", 0xFFFF0000u}, {"fade", 0x80804020u},     {"normal", 0xFFFF7F3Fu},
                 {"normalBlack", 0x12000000u}, {"intensity", 0xFF112233u}, {"from", 0xFF102030u},
                 {"to", 0x80FFFFFFu},     {"noSteps", 0xFF102030u}, {"red", 0xFFFF0000u},
                 {"pink", 0xFFFFC0CBu},   {"gray", 0xFF808080u}};
    // Worked values: red 300 is held at 0xFF; FadeColor at 128 halves the colour channels (0xFF to
    // 0x80, 0x80 to 0x40, 0x40 to 0x20) and keeps alpha 0x80; NormalizeColor scales 0x40 up to
    // 0xFF, taking 0x20 to 0x7F and 0x10 to 0x3F; the interpolation gives the first colour at step
    // 0 and when there are 0 steps, and the second colour at step 7 of 7.
    for (const Case& c : cases)
        EXPECT_EQ(printed(c.key), std::to_string(c.expected)) << c.key << " expected " << hex(c.expected);
}

TEST_F(LanguageTest, RandomNumbersAngleAndTextHelpers) {
    run("Print(\"rand=\" + Rand() + \",\" + Rand() + \",\" + Rand());"
        "Print(\"sin=\" + Sin(90)); Print(\"cos=\" + Cos(180));"
        "string s = \"a\\xC3\\xA9xyz\";"
        "Print(\"length=\" + StringLength(s)); Print(\"marked=\" + StringLength(\"\\xEF\\xBB\\xBF\" + s));"
        "Print(\"second=\" + (StringGetChar(s, 2) == \"\\xC3\\xA9\" ? \"e-acute\" : \"wrong\"));"
        "Print(\"zeroth=[\" + StringGetChar(s, 0) + \"]\"); Print(\"sixth=[\" + StringGetChar(s, 6) + \"]\");"
        "Print(\"font=\" + GetFontFamillyName(-1)); Print(\"pastFonts=\" + GetFontFamillyName(GetNumberofFonts()));"
        "Print(\"percent=100% %s %n\");");
    // A fixed sequence: a freshly loaded script's generator starts from the same state every time.
    EXPECT_EQ(printed("rand"), "15256,25789,4789");
    EXPECT_EQ(printed("sin"), "1");
    EXPECT_EQ(printed("cos"), "-1");
    // "a", a two-byte character and "xyz" make 6 bytes but 5 characters; a leading UTF-8 byte
    // order mark is not counted.
    EXPECT_EQ(printed("length"), "5");
    EXPECT_EQ(printed("marked"), "5");
    // StringGetChar numbers characters from 1: index 2 is the two-byte character, while 0 and 6
    // fall outside and give empty strings.
    EXPECT_EQ(printed("second"), "e-acute");
    EXPECT_EQ(printed("zeroth"), "[]");
    EXPECT_EQ(printed("sixth"), "[]");
    EXPECT_EQ(printed("font"), "not found");
    EXPECT_EQ(printed("pastFonts"), "not found");
    EXPECT_EQ(printed("percent"), "100% %s %n") << "Print writes its text literally";
}

TEST_F(LanguageTest, StringsKeepTheLanguagesStringInterface) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"ab\" + 1", "ab1"},
        {"1.5 + \"x\"", "1.5x"},
        {"\"\" + true + false", "truefalse"},
        {"\"f\" + 0.25f", "f0.25"},
        {"\"\" + int64(-5) + uint64(7)", "-57"},
        {"\"hello\".substr(1, 2)", "el"},
        {"\"hello\".substr(2)", "llo"},
        {"\"[\" + \"hello\".substr(9) + \"]\"", "[]"},
        {"\"\" + \"hello\".findFirst(\"l\") + \"hello\".findLast(\"l\") + \"hello\".findFirst(\"z\")", "23-1"},
        {"\"\" + \"hello\".findFirstOf(\"ol\") + \"hello\".findFirstNotOf(\"he\") + \"hello\".findLastOf(\"l\")",
         "223"},
        {"\"\" + \"hello\".findLastNotOf(\"o\") + \"hello\".findLast(\"l\", 2)", "32"},
        {"formatInt(42, \"0\", 5) + formatInt(255, \"H\") + formatUInt(255, \"h\") + formatInt(3, \"+\")", "00042FFff+3"},
        {"\"[\" + formatInt(7, \"l\", 3) + \"]\"", "[7  ]"},
        {"formatFloat(3.14159, \"\", 0, 2) + \" \" + formatFloat(1500, \"e\", 0, 1)", "3.14 1.5e+03"},
        {"\"\" + parseInt(\"-42abc\") + \" \" + parseInt(\"ff\", 16) + \" \" + parseInt(\"12\", 8)", "-42 255 0"},
        {"\"\" + parseUInt(\"77\") + \" \" + parseFloat(\"2.5x\")", "77 2.5"},
        {"\"\" + (\"a\" < \"b\") + (\"a\" == \"a\") + (\"b\" <= \"a\")", "truetruefalse"},
        {"\"\" + uint(\"hey\"[1]) + \"hey\".length() + \"\".isEmpty()", "1013true"},
    };
    // "hello" with "!" inserted at 5 becomes "hello!", erasing one character from 0 gives "ello!",
    // resize(2) gives "el", += 1 gives "el1", and doubling gives "el1el1"; parseInt of "123x"
    // reports 3 characters read through n.
    std::string body = "uint n = 0; string s = \"hello\"; s.insert(5, \"!\"); s.erase(0, 1); Print(\"edited=\" + s);"
                       "s.resize(2); Print(\"resized=\" + s); s += 1; s = s + s; Print(\"grown=\" + s);"
                       "parseInt(\"123x\", 10, n); Print(\"count=\" + n);";
    // Each case becomes Print("caseN=" + (expression)); the parentheses make the expression be
    // evaluated before it is joined to the key.
    for (size_t i = 0; i < std::size(cases); ++i)
        body += "Print(\"case" + std::to_string(i) + "=\" + (" + std::string(cases[i].first) + "));";
    run(body);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(printed("case" + std::to_string(i)), cases[i].second) << cases[i].first;
    EXPECT_EQ(printed("edited"), "ello!");
    EXPECT_EQ(printed("resized"), "el");
    EXPECT_EQ(printed("grown"), "el1el1");
    EXPECT_EQ(printed("count"), "3");
}

TEST_F(LanguageTest, FontListIsSortedAndStable) {
    int count = t.ScriptGetNumberOfFonts();
    ASSERT_GT(count, 0) << "no font family installed";
    std::string previous;
    for (int i = 0; i < count; ++i) {
        std::string name = t.ScriptGetFontName(i);
        // Strictly increasing names mean the list is sorted with no duplicates; previous starts
        // empty, below any name.
        EXPECT_LT(previous, name) << "index " << i;
        // Compares the pointers, so the same string must come back on every call.
        EXPECT_EQ(t.ScriptGetFontName(i), t.ScriptGetFontName(i)) << "the same string for the process's life";
        previous = name;
    }
    EXPECT_STREQ(t.ScriptGetFontName(count), "not found");
    EXPECT_STREQ(t.ScriptGetFontName(-1), "not found");
}

TEST_F(LanguageTest, ControlFunctionsCheckTheirRanges) {
    run("Print(\"colour-1=\" + GetColor(-1)); Print(\"colour10=\" + GetColor(10));"
        "Print(\"colour3=\" + GetColor(3)); Print(\"cycle=\" + GetCycleTime()); Print(\"font=\" + GetFontFamillyIndex());",
        "SupportColors(4); SupportColors(10); SetDefaultColor(3, 0xFF123456); SetDefaultColor(10, 1);"
        "SetDuration(500); SetDuration(-5); SupportText();");
    // The out-of-range indices -1 and 10 give 0, while index 3 keeps the colour SetDefaultColor
    // gave it.
    EXPECT_EQ(printed("colour-1"), "0");
    EXPECT_EQ(printed("colour10"), "0");
    EXPECT_EQ(printed("colour3"), std::to_string(0xFF123456u));
    EXPECT_EQ(printed("cycle"), "1");
    EXPECT_EQ(printed("font"), "-1") << "no Arial here";
    // contexts.back() is the context that run() just loaded.
    script_control control = *t.ScriptGetControl(contexts.back());
    EXPECT_EQ(control.numColors, 4) << "SupportColors(10) is ignored";
    EXPECT_EQ(control.duration, 500) << "SetDuration(-5) is ignored";
    EXPECT_EQ(control.supportText, 1);
}

TEST_F(LanguageTest, ShapeNumberWrapsByTheShapeCount) {
    // A shapes file holding three shapes, so shape numbers wrap by 3.
    writeFile("shapes.xml",
              "<Shapes><Commands width=\"10\" height=\"10\"/><Commands width=\"10\" height=\"10\"/>"
              "<Commands width=\"10\" height=\"10\"/></Shapes>");
    void* c = load("shapenum.ks", "void init() { SupportShapes(1); } void render() { Print(\"shape=\" + GetShapeNum()); }");
    start(c);
    struct Case {
        int chosen;
        const char* expected;
    } cases[] = {{7, "1"}, {-1, "-1"}, {2, "2"}};
    for (const Case& k : cases) {
        // Read, change, write back: only shapeNum differs from the block the script has.
        script_control block = *t.ScriptGetControl(c);
        block.shapeNum = k.chosen;
        t.ScriptSetControl(c, &block);
        frame(c, 1);
        EXPECT_EQ(printed("shape"), k.expected) << "shape number " << k.chosen;
    }
    // The shapes file is removed so later tests do not find it in the shared folder.
    std::filesystem::remove(ScriptWorld::get().folder + "shapes.xml");
}

TEST_F(LanguageTest, BeatRunsWhenTheElapsedTimeEntersANewSecond) {
    void* c = load("beats.ks",
                   "int beats = 0; void beat() { beats++; }"
                   "void render() { Print(\"at=\" + GetTime() + \" beats=\" + beats + \" second=\" + GetBeatNum()); }");
    start(c);
    std::string seen;
    // 999 is still second 0; 1000 enters second 1 and beat runs before that frame's render; 1500
    // enters nothing new; 2000 enters second 2.
    for (unsigned time : {0u, 999u, 1000u, 1500u, 2000u}) {
        frame(c, time);
        seen += printed("at") + ";";
    }
    EXPECT_EQ(seen, "0 beats=0 second=0;999 beats=0 second=0;1000 beats=1 second=1;1500 beats=1 second=1;"
                    "2000 beats=2 second=2;");
}

TEST_F(LanguageTest, ThreeZeroTimesSwitchToTheOwnClockFromTheTimeReached) {
    void* c = load("clock.ks", "void render() { Print(\"at=\" + GetTime()); }");
    start(c);
    // Three frames in a row at time 0 make the runtime switch to its own clock.
    frame(c, 0);
    frame(c, 0);
    frame(c, 0);
    EXPECT_NE(log().find("Time is 3 time 0, using internal time base!"), std::string::npos);
    frame(c, 5000);
    unsigned at = static_cast<unsigned>(std::stoul(printed("at")));
    // After the switch the host's time is ignored: GetTime stays under 1000 even though the host
    // passes 5000.
    EXPECT_LT(at, 1000u) << "the host's 5000 is ignored and the own clock starts where the host's stood";
}

TEST_F(LanguageTest, BeatAndAudioValuesComeFromTheServicesOrAreZeroWithout) {
    struct Case {
        const char* name;
        void* beatTable;
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"no services", nullptr,
         {{"bpm", "1200"}, {"resonators", "0"}, {"selected", "0"}, {"value1", "0"}, {"fft", "0"}, {"wave", "0"},
          {"average", "0"}}},
        {"beat tracker", &FakeBeat::table(),
         {{"bpm", "1300"}, {"resonators", "3"}, {"selected", "2"}, {"value1", "0.5"}, {"value3", "0"},
          {"value-1", "0"}}},
    };
    for (const Case& c : cases) {
        void* table = c.beatTable;
        // The host offers only the beat service, and only when this case has a table; a null table
        // means no service at all.
        ScriptWorld::get().host.setLookup([table](int code) { return code == kServiceBeat ? table : nullptr; });
        // logStart moves to the present end of the log, so this case's printed values are not
        // confused with the previous case's.
        logStart = ScriptWorld::get().logSize();
        run("Print(\"bpm=\" + GetBeatsPerMinute()); Print(\"resonators=\" + GetNumResonators());"
            "Print(\"selected=\" + GetSelectedResonator()); Print(\"value1=\" + GetResonatorValue(1));"
            "Print(\"value3=\" + GetResonatorValue(3)); Print(\"value-1=\" + GetResonatorValue(-1));"
            "Print(\"fft=\" + AudioGetFFT(0, 513)); Print(\"wave=\" + AudioGetWave(3, 10));"
            "Print(\"average=\" + AudioGetFFTAverage(0, 10, 513));",
            "SupportAudioInput(); SupportAudioInput();");
        for (const auto& [key, value] : c.expected) EXPECT_EQ(printed(key), value) << c.name << ": " << key;
    }
}

TEST_F(LanguageTest, AudioBlocksReachTheWaveAndTheSpectrum) {
    // Only the audio input service is offered.
    ScriptWorld::get().host.setLookup([](int code) -> void* {
        return code == kServiceAudioInput ? static_cast<void*>(&FakeAudio::table()) : nullptr;
    });
    void* c = load("audio.ks",
                   "void init() { SupportAudioInput(); SupportAudioInput(); }"
                   "void render() { Print(\"wave=\" + AudioGetWave(0, 1024) + \",\" + AudioGetWave(1023, 1024));"
                   "Print(\"dc=\" + AudioGetFFT(0, 513) + \" nyquist=\" + AudioGetFFT(512, 513) + \" past=\" + AudioGetFFT(513, 513));"
                   "Print(\"band=\" + AudioGetFFTAverage(0, 10, 513) + \" top=\" + AudioGetFFTAverage(512, 10, 513)); }");
    start(c);
    // The second SupportAudioInput opens and starts no second input.
    EXPECT_EQ(FakeAudio::opens, 1) << "a second SupportAudioInput opens nothing";
    EXPECT_EQ(FakeAudio::starts, 1);
    ASSERT_NE(FakeAudio::callback, nullptr);
    // 4096 bytes holds 1024 frames of two 16-bit channels, the wave length read below.
    EXPECT_EQ(t.ScriptGetControl(c)->audioBufferBytes, 4096);
    // 2048 frames of two channels: left 100, right 20 for the first 1024
    // frames; the input's block is longer than the buffer and is cut.
    std::vector<short> block(2048 * 2, 0);
    for (int f = 0; f < 1024; ++f) {
        block[2 * f] = 100;
        block[2 * f + 1] = 20;
    }
    // Frame 1023 takes -7 on the left, so the last wave value is distinguishable from the first.
    block[2 * 1023] = -7;
    block[2 * 1023 + 1] = 127;  // so frame 1023 sums to 120 like the others
    // The callback is handed 2048 frames; only the first 1024 fit the buffer.
    FakeAudio::callback(block.data(), 2048, 2, 0, FakeAudio::user);
    frame(c, 1);
    // AudioGetWave returns the left channel: 100 at point 0 and -7 at point 1023.
    EXPECT_EQ(printed("wave"), "100,-7");
    // A constant 120 over 1024 points: everything in bin 0.
    EXPECT_EQ(printed("dc"), "122880 nyquist=0 past=0");
    // 122880 is 120 × 1024, the constant sum over 1024 points, all of it in bin 0; the band
    // starting at 0 averages to 122880 / 5 = 24576, and the band starting at 512 is 0.
    EXPECT_EQ(printed("band"), std::to_string(122880 / 5) + " top=0");
    release(c);
    // Releasing the context closes the audio input once.
    EXPECT_EQ(FakeAudio::closes, 1);
}

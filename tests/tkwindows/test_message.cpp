// Message windows: the markup table, the default OK button and its keys, Enter in a typed field,
// a kept password masked from the first frame, the answers to requests, what a call puts back, a
// close that skips the file-name check, and the error windows.
#include <algorithm>

#include "mz8suite/mz8error.h"
#include "mz8suite/mz8fonts.h"
#include "quelso2/qedit.h"
#include "quelso2/qfonts.h"
#include "tests/tkwindows/windows_fixture.h"

namespace {

class Message : public WindowTest {
 protected:
  static MessageLayout layout(const std::vector<std::string>& texts) {
    std::vector<MZSTRING> t;
    for (const auto& s : texts) t.emplace_back(s);
    return layout_message(t.data(), int(t.size()));
  }
  static std::vector<std::string> lines(const MessageLayout& m) {
    std::vector<std::string> v;
    for (const auto& l : m.lines) v.push_back(l.text.str());
    return v;
  }
  static std::vector<std::string> buttons(const MessageLayout& m) {
    std::vector<std::string> v;
    for (const auto& b : m.buttons) v.push_back(b.str());
    return v;
  }
};

// The frame presented first after the window's fields were made, the last time they were:
// the first present at which fields stand after one at which none did.
class FirstFrameOfFields {
 public:
  FirstFrameOfFields() {
    pixels().clear();
    stood() = false;
    platform::null::set_present_observer(observe);
  }
  ~FirstFrameOfFields() { platform::null::set_present_observer(nullptr); }
  FirstFrameOfFields(const FirstFrameOfFields&) = delete;
  FirstFrameOfFields& operator=(const FirstFrameOfFields&) = delete;
  // XRGB pixels, empty until the fields were shown.
  static std::vector<uint32_t>& pixels() {
    static std::vector<uint32_t> p;
    return p;
  }

 private:
  static void observe() {
    const bool stands = EDITLIST != nullptr;
    int w = 0, h = 0;
    if (stands && !stood()) pixels() = platform::null::last_frame(w, h);
    stood() = stands;
  }
  static bool& stood() {
    static bool s = false;
    return s;
  }
};

}  // namespace

TEST_F(Message, MarkupTable) {
  struct Case {
    std::vector<std::string> texts;
    std::string heading;
    std::vector<std::string> lines, buttons;
    size_t edits;
  };
  const Case cases[] = {
      {{"Hello/nworld"}, "", {"Hello", "world"}, {}, 0},
      {{"/hTitle/nA//B/x still A"}, "Title", {"A/B still A"}, {}, 0},
      {{"/hQ", "/nLine", "/b&Yes/b&No"}, "Q", {"Line"}, {"&Yes", "&No"}, 0},
      {{"/e*Name:/e^File:"}, "", {}, {}, 2},
      {{"//before any line"}, "", {}, {}, 0},  // text with no line to go to is not shown
  };
  for (const Case& c : cases) {
    const MessageLayout m = layout(c.texts);
    EXPECT_EQ(m.heading.str(), c.heading) << c.texts[0];
    EXPECT_EQ(lines(m), c.lines) << c.texts[0];
    EXPECT_EQ(buttons(m), c.buttons) << c.texts[0];
    EXPECT_EQ(m.labels.size(), c.edits) << c.texts[0];
  }
  const MessageLayout edits = layout({"/e*Name:/e^File:"});
  EXPECT_EQ(edits.focus, 2);
  EXPECT_EQ(edits.file_box, 2);
  EXPECT_EQ(edits.H, 80 + 2 * (MESSAGEEDITHEIGHT + 10));
  // A window with a short heading only is 120 wide; buttons widen it.
  EXPECT_LT(layout({"/hHi"}).W, 120);
  const MessageLayout two = layout({"/bA/bB"});
  EXPECT_EQ(two.R, -10 + 2 * (40 + 10));
  EXPECT_EQ(two.W, two.R + 40);
  // A "/" in a caption ("//") is measured with the whole caption, as the button draws it.
  TFONT* bf = font_of_code(MESSAGEBUTTONFONT);
  ASSERT_NE(bf, nullptr);
  for (const std::string caption : {"Save and/or quit", "/", "Yes//No/ maybe"}) {
    std::string markup = "/b";
    for (char ch : caption) markup += ch == '/' ? std::string("//") : std::string(1, ch);
    const MessageLayout one = layout({markup});
    ASSERT_EQ(buttons(one), std::vector<std::string>{caption});
    EXPECT_EQ(one.R, -10 + std::max<MZINTEGER>(bf->TEXTWIDTH(MZSTRING(caption)) + 26, 40) + 10) << caption;
    EXPECT_EQ(one.W, one.R + 40) << caption;
  }
  // A dropped pair, a "//" or a string's end inside a caption does not end the button: each
  // button enters the row once, with its whole caption as drawn.
  struct Row {
    std::vector<std::string> texts, captions, drawn;
  };
  const Row rows[] = {
      {{"/b&Cancel/xMore"}, {"&CancelMore"}, {"CancelMore"}},
      {{"/b&Save/q and//or/z quit/bNo"}, {"&Save and/or quit", "No"}, {"Save and/or quit", "No"}},
      {{"/bKeep/", " going", "/b&OK/"}, {"Keep going", "&OK"}, {"Keep going", "OK"}},
      {{"/b&Retry/x~Try it/x again/bA/xB"}, {"&Retry~Try it again", "AB"}, {"Retry", "AB"}},
  };
  for (const Row& r : rows) {
    const MessageLayout m = layout(r.texts);
    EXPECT_EQ(buttons(m), r.captions) << r.texts[0];
    MZINTEGER row = -10;
    for (const std::string& d : r.drawn) row += std::max<MZINTEGER>(bf->TEXTWIDTH(MZSTRING(d)) + 26, 40) + 10;
    EXPECT_EQ(m.R, row) << r.texts[0];
    EXPECT_EQ(m.W, row + 40) << r.texts[0];
  }
  // A caption wider than the 40-pixel minimum: its width in the button font plus 26.
  const MessageLayout wide = layout({"/b&Ignore this message"});
  ASSERT_GT(bf->TEXTWIDTH("Ignore this message") + 26, 40);
  EXPECT_EQ(wide.R, -10 + bf->TEXTWIDTH("Ignore this message") + 26 + 10);
  EXPECT_TRUE(errors().empty());
}

TEST_F(Message, LinesStandOneLineHeightApartFromTheirFirstOffset) {
  // The line height: 15 for the bitmap fonts (codes up to 4), else 4/3 of the font's cell plus 3.
  TFONT* f = font_of_code(95);
  ASSERT_NE(f, nullptr);
  struct Case {
    MZINTEGER font, lh;
  };
  for (const Case c : {Case{95, f->CHARSIZEY * 4 / 3 + 3}, Case{1, 15}}) {
    MESSAGEFONT = c.font;
    const MessageLayout m = layout({"Hello/nworld/nagain"});
    ASSERT_EQ(m.lines.size(), 3u) << c.font;
    EXPECT_EQ(m.H, 80 + 3 * c.lh) << c.font;
    // The window's height grows by a line before each line ends: the first stands at 80 + LH - 55.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.lines[i].top, 25 + MZINTEGER(i + 1) * c.lh) << c.font << " " << i;
  }
  MESSAGEFONT = 95;
}

namespace {

// The buttons of the window being answered, as built, with a pixel of each one's fill.
struct BuiltButton {
  MZINTEGER event, x, y, w, h;
  uint32_t fill;
};
std::vector<BuiltButton>& built() {
  static std::vector<BuiltButton> b;
  return b;
}
MZINTEGER record_buttons(const MZSTRING&) {
  built().clear();
  for (PBUTTON b = BUTTONLIST; b; b = b->NEXT)
    if (b->I == QINSTANCE) built().push_back({b->EVENT, b->X, b->Y, b->W, b->H, VIDEO123->GETPIXEL(b->X + 3, b->Y + 3)});
  std::sort(built().begin(), built().end(), [](const BuiltButton& a, const BuiltButton& b) { return a.event < b.event; });
  return 1;
}

}  // namespace

TEST_F(Message, TheBuiltRowHasItsWidthsFillsAndTheNarrowWindowsMinimum) {
  TFONT* bf = font_of_code(MESSAGEBUTTONFONT);
  ASSERT_NE(bf, nullptr);
  MESSAGERESPONDERP = record_buttons;
  // Placed past the right edge, the window's right edge is at 640 and the row is centred in
  // it: the first button's x tells the window's width.
  QMESSAGEWND5(1000, -1, "/hHi", "", "", "", "");
  ASSERT_EQ(built().size(), 1u);
  const BuiltButton ok = built()[0];
  EXPECT_EQ(ok.w, std::max(bf->TEXTWIDTH("OK") + 26, MZINTEGER(40)));
  EXPECT_EQ(ok.x, 640 - 120 + 120 / 2 - ok.w / 2) << "a short heading gives a window 120 wide";
  EXPECT_EQ(ok.fill, uint32_t(OKCOLOR));

  QMESSAGEWND5(-1, -1, "/hAsk", "/b&Cancel it/b&ok/bOther/b&cancel", "", "", "");
  ASSERT_EQ(built().size(), 4u);
  const char* texts[] = {"Cancel it", "ok", "Other", "cancel"};
  const uint32_t fills[] = {uint32_t(CANCELCOLOR), uint32_t(OKCOLOR), 0, uint32_t(CANCELCOLOR)};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(built()[i].w, std::max(bf->TEXTWIDTH(texts[i]) + 26, MZINTEGER(40))) << texts[i];
    if (i > 0) {
      EXPECT_EQ(built()[i].x, built()[i - 1].x + built()[i - 1].w + 10) << texts[i];
    }
    if (fills[i] != 0) {
      EXPECT_EQ(built()[i].fill, fills[i]) << texts[i];
    } else {
      EXPECT_NE(built()[i].fill, uint32_t(OKCOLOR)) << texts[i];
      EXPECT_NE(built()[i].fill, uint32_t(CANCELCOLOR)) << texts[i];
    }
  }
  EXPECT_NE(uint32_t(OKCOLOR), uint32_t(CANCELCOLOR));

  // A caption with a dropped pair is drawn whole, in a row measured with it: the window holds
  // the row (a button past its edge is a clipping error).
  const MZSTRING more[] = {"/hAsk", "/b&Cancel/xMore than that"};
  const MessageLayout m = layout_message(more, 2);
  QMESSAGEWND5(-1, -1, more[0], more[1], "", "", "");
  ASSERT_EQ(built().size(), 1u);
  const MZINTEGER W = std::max(m.W, MZINTEGER(120)), WX = (640 - W) / 2;
  EXPECT_EQ(built()[0].w, std::max(bf->TEXTWIDTH("CancelMore than that") + 26, MZINTEGER(40)));
  EXPECT_GE(built()[0].x, WX);
  EXPECT_LE(built()[0].x + built()[0].w, WX + W);
  EXPECT_EQ(built()[0].fill, uint32_t(CANCELCOLOR));
  MESSAGERESPONDERP = nullptr;
  EXPECT_TRUE(errors().empty());
}

TEST_F(Message, TheEleventhEditBoxIsReportedAndManyLinesFit) {
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "/eBox:";
  responder.answer(1);  // Ignore & Continue in the error window
  const MessageLayout m = layout({eleven});
  EXPECT_EQ(m.labels.size(), size_t(MAXWEDIT));
  EXPECT_EQ(errors(), (std::vector<std::string>{"qMessageWND5 -> too many edit boxes"}));
  std::string many;
  for (int i = 0; i < 60; ++i) many += "/nx/by";
  std::vector<std::string> texts(5, many);
  const MessageLayout big = layout(texts);
  EXPECT_EQ(big.lines.size(), 215u);  // each string cut at 255 characters: 43 lines, 42 buttons
  EXPECT_EQ(big.buttons.size(), 210u);
}

TEST_F(Message, LongLinesWrapAfterASpace) {
  const std::string word = "word ";
  std::string text;
  for (int i = 0; i < 40; ++i) text += word;
  const MessageLayout m = layout({text});
  ASSERT_GT(m.lines.size(), 1u);
  TFONT* f = font_of_code(MESSAGEFONT);
  ASSERT_NE(f, nullptr);
  const MZSTRING& first = m.lines[0].text;
  EXPECT_EQ(first[first.size() - 1], ' ');
  EXPECT_GT(f->TEXTWIDTH(first) + 40, 12 * 640 / 16);
  EXPECT_LE(f->TEXTWIDTH(first.substr1(1, int(first.size()) - 5)) + 40, 12 * 640 / 16);
}

TEST_F(Message, TheDefaultOkAnswersItsKeys) {
  struct Case {
    const char* name;
    int vk;
  };
  for (const Case c : {Case{"Enter", 13}, Case{"Esc", 27}, Case{"space", 32}, Case{"O", 'O'}}) {
    script_in({{30, "KeyDown vk=" + std::to_string(c.vk)}, {34, "KeyUp vk=" + std::to_string(c.vk)}});
    EXPECT_EQ(QMESSAGEWND(-1, -1, "Done."), 1) << c.name;
    EXPECT_EQ(BUTTONLIST, nullptr);
  }
}

// Enter in a typed field ends the typing and goes no further; the next Enter is the window's.
TEST_F(Message, TheFirstEnterInAFieldEndsTheTypingTheSecondPressesOk) {
  struct Case {
    const char* name;
    bool password;
    int enters;
    MZINTEGER answer;  // 999: still open at the late close
  } cases[] = {
      {"one Enter", false, 1, 999},
      {"two Enters", false, 2, 1},
      {"a password, one Enter", true, 1, 999},
      {"a password, two Enters", true, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CLEARWEDITS();
    WLEN[1] = 12;
    WPASSWORD[1] = c.password;
    std::vector<std::pair<int, std::string>> input = {
        {30, "KeyDown vk=0x41"}, {30, "Char ch=97"}, {31, "KeyUp vk=0x41"}};
    for (int i = 0; i < c.enters; ++i) {
      const int at = 40 + 10 * i;
      input.insert(input.end(), {{at, "KeyDown vk=0x0D"}, {at, "Char ch=13"}, {at + 1, "KeyUp vk=0x0D"}});
    }
    input.push_back({200, "Close"});
    script_in(input);
    EXPECT_EQ(QMESSAGEWND(-1, -1, "/hName/nYour name/e*/b&Ok#\r/b&Cancel#\x1b"), c.answer);
    EXPECT_EQ(WEDIT[1], "a");
    WPASSWORD[1] = false;
  }
}

// A slot's text kept from before is drawn masked from the window's first frame, and from the
// first frame after a resize builds the window anew; an unmasked slot shows its letters.
TEST_F(Message, AKeptPasswordIsMaskedFromTheFirstFrame) {
  // Slot 1 has the focus and the kept text is in slot 2, as in the New Game window: nothing
  // draws that field again until Tab goes to it. Each frame comes from a fresh start, so that
  // the frames of two texts differ by their field alone.
  auto first_frame = [this](const std::string& kept, bool masked, bool relayout) {
    TearDown();
    SetUp();
    CLEARWEDITS();
    WEDIT[2] = kept;
    WLEN[2] = 12;
    WPASSWORD[2] = masked;
    std::vector<std::pair<int, std::string>> input;
    if (relayout) input.push_back({2, "Resize width=800 height=600"});
    input.push_back({12, "Close"});
    script_in(input);
    const FirstFrameOfFields grab;
    EXPECT_EQ(QMESSAGEWND(-1, -1, "/hNew Game/nName/e*/nPassword/e/b&Ok#\r/b&Cancel#\x1b"), MESSAGE_CLOSED);
    EXPECT_EQ(WEDIT[2], kept);
    EXPECT_EQ(VIDEO123->MYWIDTH, relayout ? 800 : 640);
    return grab.pixels();
  };
  struct Case {
    const char* what;
    bool masked, relayout;
  } cases[] = {
      {"a password", true, false},
      {"a password after a re-layout", true, true},
      {"a name", false, false},
      {"a name after a re-layout", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint32_t> secret = first_frame("secret", c.masked, c.relayout);
    const std::vector<uint32_t> same_length = first_frame("zzzzzz", c.masked, c.relayout);
    const std::vector<uint32_t> empty = first_frame("", c.masked, c.relayout);
    ASSERT_EQ(secret.size(), size_t(c.relayout ? 800 * 600 : 640 * 480));
    EXPECT_EQ(secret == same_length, c.masked) << "texts of one length look alike only when masked";
    EXPECT_FALSE(secret == empty) << "the kept text is drawn";
  }
}

TEST_F(Message, ACallPutsBackWhatItChanged) {
  TIMAGE other(20, 20);
  QVIDEO123 = &other;
  BUTTONFONT = 3;
  QEVENT = 44;
  VIDEO123->CLIPREGION(10, 20, 300, 400);
  responder.answer(2);
  EXPECT_EQ(QMESSAGEWND5(-2, -2, "/hAsk", "/b&Cancel/bOK", "", "", ""), 2);
  EXPECT_EQ(QVIDEO123, &other);
  EXPECT_EQ(BUTTONFONT, 3);
  EXPECT_EQ(QEVENT, 44);
  MZINTEGER x1, y1, x2, y2;
  VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
  EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), std::vector<MZINTEGER>({10, 20, 300, 400}));
  EXPECT_EQ(BUTTONCOLOR, -1);
  QVIDEO123 = VIDEO123;
  EXPECT_TRUE(errors().empty()) << "the window drew into the back buffer";
}

TEST_F(Message, ACloseSkipsTheFileNameCheck) {
  CLEARWEDITS();
  WEDIT[1] = "bad:name";
  // The window waits for the user; a check's own message would be answered at once. The
  // second close ends a window that missed the first, so that the test fails, not hangs.
  responder.answer(0);
  responder.when_empty(1);
  script_in({{30, "Close"}, {300, "Close"}});
  const long long before = frames();
  EXPECT_EQ(QMESSAGEWND5(-1, -1, "/e^File name:", "/b&Save", "", "", ""), 999);
  EXPECT_LT(frames() - before, 250) << "the first close ended the window";
  EXPECT_EQ(WEDIT[1], "bad:name");
  EXPECT_EQ(EDITLIST, nullptr);
}

TEST_F(Message, RuntimeErrorWindowContinuesOrEnds) {
  responder.answer(1);
  QRUNTIMEERROR("NewObj error 1");
  responder.answer(999);
  QRUNTIMEERROR("closed");
  ASSERT_EQ(MessageResponder::texts().size(), 2u);
  EXPECT_NE(MessageResponder::texts()[0].find("/nNewObj error 1/n/nThese errors"), std::string::npos);
  EXPECT_EQ(HATCHX1, -1);
  responder.answer(2);
  EXPECT_THROW(QRUNTIMEERROR("fatal one"), EMZ8EXCEPTION);
  // Esc answers the window when nobody scripted an answer.
  script_in({{30, "KeyDown vk=27"}, {34, "KeyUp vk=27"}});
  QRUNTIMEERROR("by the keyboard");
  EXPECT_EQ(errors().size(), 4u);
}

TEST_F(Message, AnErrorRaisedWhileDrawingElsewhereShowsOneWindow) {
  TIMAGE other(20, 20);
  QVIDEO123 = &other;
  script_in({{30, "KeyDown vk=27"}, {34, "KeyUp vk=27"}});
  QRUNTIMEERROR("drawing elsewhere");
  EXPECT_EQ(message_window_log().size(), 1u);
  EXPECT_EQ(errors(), (std::vector<std::string>{"drawing elsewhere"}));
  EXPECT_EQ(QVIDEO123, &other);
  QVIDEO123 = VIDEO123;
}

// An error reported while its caller draws into a narrowed clip gets the whole screen for its
// window, whatever window is plugged into the message hook: one that paints where it stands,
// here away from the caller's clip, shows whole. The caller's clip is back after it.
TEST_F(Message, AnErrorsWindowShowsWholeOverTheCallersNarrowedClip) {
  QMESSAGEWND5P = [](MZINTEGER, MZINTEGER, const MZSTRING&, const MZSTRING&, const MZSTRING&, const MZSTRING&,
                     const MZSTRING&) -> MZINTEGER {
    VIDEO123->BAR(50, 50, 200, 150, VIDEO123->RGB(255, 255, 255));
    return 1;  // Ignore & Continue
  };
  const std::vector<MZINTEGER> caller = {300, 200, 340, 230};
  const std::vector<std::pair<const char*, void (*)()>> reports = {
      {"a run-time error", [] { QRUNTIMEERROR("a fault"); }},
      {"a release error", [] { QRELEASEERROR("a fault"); }},
  };
  for (const auto& [name, report] : reports) {
    VIDEO123->CLIPREGION(0, 0, VIDEO123->MYWIDTH - 1, VIDEO123->MYHEIGHT - 1);
    VIDEO123->CLS(rgb(0, 0, 0));
    VIDEO123->CLIPREGION(caller[0], caller[1], caller[2], caller[3]);
    report();
    MZINTEGER x1, y1, x2, y2;
    VIDEO123->GETCLIPREGION(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<MZINTEGER>({x1, y1, x2, y2}), caller) << name << ": the caller's clip is back";
    const WholeClipScope whole(VIDEO123);  // pixels are read inside the clip only
    EXPECT_EQ(channels(50, 50), (std::vector<int>{255, 255, 255})) << name << ": the window's corner";
    EXPECT_EQ(channels(200, 150), (std::vector<int>{255, 255, 255})) << name << ": the opposite corner";
  }
}

TEST_F(Message, BeforeStartUpASystemBoxAsksAndNoneShownCountsAsNo) {
  INIT2COMPLETE = false;
  platform::null::queue_answer(platform::ANSWER_NO);
  QRUNTIMEERROR("early");
  EXPECT_EQ(platform::null::shown_messages().size(), 1u);
  EXPECT_NE(platform::null::shown_messages()[0].text.find("early"), std::string::npos);
  platform::null::queue_answer(platform::ANSWER_NONE);
  QRUNTIMEERROR("no box");  // returns: failing to show the box is not fatal
  QRELEASEERROR("not shown before start-up");
  EXPECT_EQ(platform::null::shown_messages().size(), 2u);
  INIT2COMPLETE = true;
}

TEST_F(Message, ReleaseErrorExitsOnExitAndOnClose) {
  responder.answer(1);
  QRELEASEERROR("went wrong");
  EXPECT_NE(MessageResponder::texts().back().find("/nwent wrong/n/b&Ignore && Continue/bE&xit"), std::string::npos);
  for (MZINTEGER answer : {2, 999}) {
    responder.answer(answer);
    bool ended = false;
    platform::set_exit_hook([](int) { throw 1; });
    try {
      QRELEASEERROR("bad");
    } catch (int) {
      ended = true;
    } catch (const EMZ8EXCEPTION&) {
      ended = true;
    }
    platform::set_exit_hook(nullptr);
    EXPECT_TRUE(ended) << answer;
    // The program ended: start afresh for the next answer.
    TearDown();
    SetUp();
  }
}

TEST_F(Message, RequestsWhileOpen) {
  struct Case {
    MZINTEGER request;
    MZINTEGER answer;      // 999: the request closed the window; 1: it stayed open for Enter
    MZINTEGER left_after;  // QREBOOT after the call
    bool minimised;  // the window waited for its restore before it took keys again
  };
  static bool waited;
  winshell_minimised_wait_hook = [] {
    waited = true;
    platform::window_restore();
  };
  const Case cases[] = {
      {-3, 999, -3, false}, {-2, 999, 0, false}, {-1, 1, 0, false},
      {1, 999, 1, false},   {2, 1, 0, true},     {3, 1, 0, false},
  };
  for (const Case& c : cases) {
    QREBOOT = 0;
    // The latch hands the pending request to the window's first step.
    QREBOOT3 = c.request;
    waited = false;
    if (c.request == 3)  // the quick help opens on top: Esc closes it first
      script_in({{10, "KeyDown vk=27"}, {12, "KeyUp vk=27"}, {30, "KeyDown vk=13"}, {34, "KeyUp vk=13"}});
    else
      script_in({{30, "KeyDown vk=13"}, {34, "KeyUp vk=13"}});
    EXPECT_EQ(QMESSAGEWND(-1, -1, "Asked while open."), c.answer) << c.request;
    EXPECT_EQ(QREBOOT, c.left_after) << c.request;
    EXPECT_EQ(BUTTONLIST, nullptr) << c.request;
    EXPECT_EQ(waited, c.minimised) << c.request;
    QREBOOT = 0;
    QREBOOT3 = 0;
  }
  winshell_minimised_wait_hook = nullptr;
  EXPECT_TRUE(errors().empty());
}

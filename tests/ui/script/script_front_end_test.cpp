/*
 * Runs text scripts against a small pair of windows and compares the printed transcript, the
 * events raised and the exit status. ScriptedWindows wires a main form and a dialog to a
 * ScriptFrontEnd; each script line becomes an action on the active form, whose handler may call
 * back into the front end for a modal window, a message box, a path or the clipboard. A refused
 * action is printed and the script goes on with status 0, while a line that cannot be carried out
 * ends the session with status 2. A picture that cannot be saved gives status 1.
 */
#include "ui/script/script_front_end.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace stablora {
namespace {

// An index of -1 means a control that stands alone and is written without brackets, as txt_Name;
// others are addressed as txt_Uma_m[3]. The container is the name of the frame or menu that holds
// the control.
Control Make(const std::string& name, int index, ControlKind kind,
             const std::string& container = "") {
  Control c;
  c.name = name;
  c.index = index;
  c.kind = kind;
  c.container = container;
  return c;
}

/// A small main window and a dialog that one of its buttons opens modally, driven by a script.
struct ScriptedWindows {
  // The streams are declared before frontEnd because members are built in that order and the front
  // end is constructed on them.
  std::istringstream script;
  std::ostringstream out;
  std::ostringstream err;
  ScriptFrontEnd frontEnd{script, out, err};
  Form main{"frm_Main", "メイン", 6000, 4000};
  Form dialog{"frm_Dialog", "ダイアログ", 3000, 2000};
  std::vector<std::string> events;

  explicit ScriptedWindows(const std::string& text) : script(text) {
    Control& name = main.Add(Make("txt_Name", -1, ControlKind::TextBox));
    name.maxLength = 4;
    Control& locked = main.Add(Make("txt_Uma_m", 3, ControlKind::TextBox));
    locked.locked = true;
    locked.multiLine = true;
    // Line break, quotes, tab and backslash are here so that a dump has to escape each of them to
    // stay on one line.
    locked.text = "ﾀﾞｲﾁﾉｵｳ\r\n\"SP\"\t\\";
    locked.back = Rgb(0, 255, 255);
    Control& horses = main.Add(Make("cbo_Horse", -1, ControlKind::ComboBox));
    // The first and last items are equal on purpose: selecting by text must settle on the first,
    // index 0.
    horses.items = {"ｱｵｲｿﾗ", "ﾐﾅﾐﾉﾊﾅ", "ｱｵｲｿﾗ"};
    Control& line = main.Add(Make("cbo_Line", -1, ControlKind::ComboBox));
    line.locked = true;
    line.items = {"", "ﾉｰｻﾞﾝ系"};
    Control& own = main.Add(Make("chk_Own", -1, ControlKind::CheckBox));
    own.caption = "自";
    own.value = 2;
    own.back = kCaptionTextColour;
    main.Add(Make("Frame1", -1, ControlKind::Frame)).caption = "処理選択";
    main.Add(Make("opt_Key", 0, ControlKind::OptionButton, "Frame1")).caption = "種馬(更新)";
    main.Add(Make("opt_Key", 1, ControlKind::OptionButton, "Frame1")).caption = "肌馬(更新)";
    Control& frame = main.Add(Make("Frame2", -1, ControlKind::Frame));
    // Only the frame is disabled. The button psh_In inside it keeps its own setting, yet a click
    // on it has to be refused.
    frame.enabled = false;
    main.Add(Make("psh_In", -1, ControlKind::CommandButton, "Frame2")).caption = "中";
    main.Add(Make("chk_Hidden", -1, ControlKind::CheckBox)).visible = false;
    Control& list = main.Add(Make("lst_Inb", -1, ControlKind::ListBox));
    list.items = {"ﾊﾔﾃ 3x4"};
    list.back = kButtonFaceColour;
    main.Add(Make("psh_Open", -1, ControlKind::CommandButton)).caption = "開く";
    main.Add(Make("psh_Ask", -1, ControlKind::CommandButton)).caption = "質問";
    main.Add(Make("psh_End", -1, ControlKind::CommandButton)).caption = "閉じる";
    main.Add(Make("psh_Save", -1, ControlKind::CommandButton)).caption = "保存";
    main.Add(Make("sts_Status", -1, ControlKind::Label)).caption = "登録しました: +ﾊﾔﾃ";
    main.Add(Make("mnu_Sort", -1, ControlKind::Menu)).caption = "種馬ｿｰﾄ(&M)";
    main.Add(Make("mnu_Sort_chk1", 0, ControlKind::Menu, "mnu_Sort")).caption = "初期";
    main.Add(Make("mnu_Sort_bar1", -1, ControlKind::Menu, "mnu_Sort")).separator = true;

    dialog.Add(Make("txt_Dlg", -1, ControlKind::TextBox));
    dialog.Add(Make("psh_Yes", -1, ControlKind::CommandButton)).caption = "決　定";

    // Events are logged before they are acted on, so the order in the log is the order in which
    // they were raised, even when an action opens a window and further events arrive inside it.
    main.SetEventHandler([this](const std::string& event, int index) {
      events.push_back(event + " " + std::to_string(index));
      if (event == "psh_Open_Click") {
        // This call returns only once the dialog is closed; until then the script lines go to the
        // dialog.
        frontEnd.RunModal(dialog);
        // The rest of the opening action runs after the dialog has closed.
        main.SetText(main.Get("txt_Name"), "戻り");
      } else if (event == "psh_Ask_Click") {
        // The two boxes take their answers one after the other from the same queue: the question
        // first, then the error box.
        frontEnd.ShowMessage(YesNoQuestion("確認", "旧データを取り込みますか？"));
        frontEnd.ShowMessage(ErrorMessage("入力エラー", "未入力の項目があります"));
      } else if (event == "psh_End_Click") {
        main.Close();
      } else if (event == "psh_Save_Click") {
        // A folder to open, then a file to write: what came back is put on the clipboard.
        std::optional<std::string> folder =
            frontEnd.AskPath({PathKind::OpenFolder, "データフォルダを開く", "", ""});
        std::optional<std::string> file =
            frontEnd.AskPath({PathKind::SaveFile, "配合を画像で保存", "PNG 画像 (*.png)", ""});
        // This box sits between the path questions and the clipboard, so it takes the third queued
        // answer of a click.
        frontEnd.ShowMessage(ErrorMessage("入力エラー", "未入力の項目があります"));
        // A cancelled dialog gives no value and shows as "-", so two cancels put "-", a line break
        // and "-" on the clipboard.
        frontEnd.SetClipboard(folder.value_or("-") + "\n" + file.value_or("-"));
      }
    });
    dialog.SetEventHandler([this](const std::string& event, int index) {
      events.push_back("dialog " + event + " " + std::to_string(index));
      if (event == "psh_Yes_Click") {
        dialog.Close();
      }
    });
  }

  // Plays the script to its end, to a failing line or to the closing of the main window, and
  // returns what was printed. The script stream is used up by then, so a test builds a new
  // ScriptedWindows for another script.
  std::string Run() {
    frontEnd.RunMainWindow(main);
    return out.str();
  }
};

TEST(ScriptFrontEndTest, DumpPrintsTheFieldsOfEachKindInOrder) {
  ScriptedWindows w(
      "focus cbo_Horse\n"
      "dump txt_Uma_m[3] cbo_Horse chk_Own opt_Key[1] lst_Inb psh_End mnu_Sort_chk1[0] Frame1\n");
  w.main.Get("mnu_Sort_chk1", 0).value = 1;
  // This colour has no name in the dump and is printed as #12ABEF, while the colours set in the
  // constructor come out as cyan, captiontext and buttonface.
  w.main.Get("opt_Key", 1).back = Rgb(0x12, 0xAB, 0xEF);
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "txt_Uma_m[3] kind=textbox text=\"ﾀﾞｲﾁﾉｵｳ\\r\\n\\\"SP\\\"\\t\\\\\" enabled=1 locked=1 "
            "visible=1 back=cyan\n"
            "cbo_Horse kind=combobox text=\"\" listindex=-1 count=3 enabled=1 locked=0 visible=1 "
            "back=normal focus=1\n"
            "chk_Own kind=checkbox caption=\"自\" value=2 enabled=1 visible=1 back=captiontext\n"
            "opt_Key[1] kind=option caption=\"肌馬(更新)\" value=0 enabled=1 visible=1 "
            "back=#12ABEF\n"
            "lst_Inb kind=listbox text=\"\" listindex=-1 count=1 enabled=1 visible=1 "
            "back=buttonface\n"
            "psh_End kind=button caption=\"閉じる\" enabled=1 visible=1\n"
            "mnu_Sort_chk1[0] kind=menu caption=\"初期\" value=1 enabled=1 visible=1\n"
            "Frame1 kind=frame caption=\"処理選択\" enabled=1 visible=1\n");
  EXPECT_EQ(w.frontEnd.status(), 0);
}

TEST(ScriptFrontEndTest, PersonsLimitsAreRefusedAndChangeNothing) {
  // Nine lines give eight refusals, each with its line number and a reason. The separator counts
  // as disabled, and pick 3 is one past the last of the three items, which are numbered from 0.
  ScriptedWindows w(
      "type txt_Uma_m[3] \"x\"\n"
      "select cbo_Line \"ﾉｰｻﾞﾝ系\"\n"
      "click psh_In\n"
      "click chk_Hidden\n"
      "focus chk_Hidden\n"
      "click mnu_Sort_bar1\n"
      "select cbo_Horse \"ないよ\"\n"
      "pick cbo_Horse 3\n"
      "dblclick txt_Uma_m[3]\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "refused: 1 type txt_Uma_m[3]: locked\n"
            "refused: 2 select cbo_Line: locked\n"
            "refused: 3 click psh_In: disabled\n"
            "refused: 4 click chk_Hidden: hidden\n"
            "refused: 5 focus chk_Hidden: hidden\n"
            "refused: 6 click mnu_Sort_bar1: disabled\n"
            "refused: 7 select cbo_Horse: no such item\n"
            "refused: 8 pick cbo_Horse: no such item\n");
  // Only the double click on the locked box went through: a locked box is still used.
  EXPECT_EQ(w.events, (std::vector<std::string>{"Form_Load 0", "txt_Uma_m_DblClick 3"}));
  // A refused select must leave the list as it was, with nothing chosen.
  EXPECT_EQ(w.main.Get("cbo_Line").listIndex, -1);
  EXPECT_EQ(w.frontEnd.status(), 0);
}

TEST(ScriptFrontEndTest, ActionsReachTheFormsEntryPoints) {
  // The click on chk_Own takes its value from 2 to 0. The six characters typed into txt_Name are
  // cut to its maxLength of 4, counted in characters and not in UTF-8 bytes. Typing, items and
  // dump add nothing to the event log.
  ScriptedWindows w(
      "click chk_Own\n"
      "click opt_Key[1]\n"
      "select cbo_Horse \"ｱｵｲｿﾗ\"\n"
      "pick lst_Inb 0\n"
      "type txt_Name \"ﾃｽﾄﾎｰｽ\"\n"
      "click mnu_Sort_chk1[0]\n"
      "items cbo_Horse\n"
      "dump chk_Own cbo_Horse txt_Name\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "  [0] \"ｱｵｲｿﾗ\"\n"
            "  [1] \"ﾐﾅﾐﾉﾊﾅ\"\n"
            "  [2] \"ｱｵｲｿﾗ\"\n"
            "chk_Own kind=checkbox caption=\"自\" value=0 enabled=1 visible=1 back=captiontext\n"
            "cbo_Horse kind=combobox text=\"ｱｵｲｿﾗ\" listindex=0 count=3 enabled=1 locked=0 "
            "visible=1 back=normal\n"
            "txt_Name kind=textbox text=\"ﾃｽﾄﾎ\" enabled=1 locked=0 visible=1 back=normal\n");
  EXPECT_EQ(w.events, (std::vector<std::string>{"Form_Load 0", "chk_Own_Click 0", "opt_Key_Click 1",
                                                "cbo_Horse_Click 0", "lst_Inb_Click 0",
                                                "mnu_Sort_chk1_Click 0"}));
}

TEST(ScriptFrontEndTest, AnswersQueueInOrderAndAnEmptyQueueTakesTheDefault) {
  // The first click uses up both answers: the question takes yes, and the second yes is dropped by
  // the OK box. The second click finds the queue empty, so the question falls back to its default,
  // no.
  ScriptedWindows w(
      "answer yes\n"
      "answer yes\n"  // does not fit the OK box: the box takes its default
      "click psh_Ask\n"
      "click psh_Ask\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "msgbox title=\"確認\" text=\"旧データを取り込みますか？\" icon=question buttons=yesno "
            "default=no -> yes\n"
            "msgbox title=\"入力エラー\" text=\"未入力の項目があります\" icon=error buttons=ok "
            "default=ok -> ok\n"
            "msgbox title=\"確認\" text=\"旧データを取り込みますか？\" icon=question buttons=yesno "
            "default=no -> no\n"
            "msgbox title=\"入力エラー\" text=\"未入力の項目があります\" icon=error buttons=ok "
            "default=ok -> ok\n");
  // The transcript shows only the default that was taken; the mismatch itself is reported on the
  // error stream.
  EXPECT_NE(w.err.str().find("not a button"), std::string::npos);
}

TEST(ScriptFrontEndTest, FileDialogsTakePathsFromTheSameQueueAndAWrongKindIsUsedUp) {
  // The second click meets yes, x.png and y.png in that order. The folder dialog drops yes and is
  // cancelled, the save dialog gets x.png, and the message box drops y.png and takes ok. A misfit
  // is removed from the queue, so it does not shift to the next dialog.
  ScriptedWindows w(
      "answer file \"data/他の厩舎\"\n"
      "answer file \"配合.png\"\n"
      "answer ok\n"
      "click psh_Save\n"
      "answer yes\n"  // used up by the folder dialog, which is cancelled
      "answer file \"x.png\"\n"
      "answer file \"y.png\"\n"  // used up by the message box, which takes its default
      "click psh_Save\n"
      "click psh_Save\n"  // nothing queued: both dialogs cancelled
      "dump sts_Status\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "filedialog title=\"データフォルダを開く\" -> \"data/他の厩舎\"\n"
            "filedialog title=\"配合を画像で保存\" -> \"配合.png\"\n"
            "msgbox title=\"入力エラー\" text=\"未入力の項目があります\" icon=error buttons=ok "
            "default=ok -> ok\n"
            "clipboard \"data/他の厩舎\\n配合.png\"\n"
            "filedialog title=\"データフォルダを開く\" -> cancel\n"
            "filedialog title=\"配合を画像で保存\" -> \"x.png\"\n"
            "msgbox title=\"入力エラー\" text=\"未入力の項目があります\" icon=error buttons=ok "
            "default=ok -> ok\n"
            "clipboard \"-\\nx.png\"\n"
            "filedialog title=\"データフォルダを開く\" -> cancel\n"
            "filedialog title=\"配合を画像で保存\" -> cancel\n"
            "msgbox title=\"入力エラー\" text=\"未入力の項目があります\" icon=error buttons=ok "
            "default=ok -> ok\n"
            "clipboard \"-\\n-\"\n"
            "sts_Status kind=label caption=\"登録しました: +ﾊﾔﾃ\" enabled=1 visible=1\n");
  EXPECT_NE(w.err.str().find("not a path"), std::string::npos);
  EXPECT_NE(w.err.str().find("not a button"), std::string::npos);
  EXPECT_EQ(w.frontEnd.status(), 0);
}

TEST(ScriptFrontEndTest, ALabelTakesNeitherTheFocusNorAKey) {
  for (const char* line : {"focus sts_Status\n", "key sts_Status Return\n"}) {
    // Each line needs its own windows, since the first error ends a session.
    ScriptedWindows w(line);
    EXPECT_NE(w.Run().find("error: 1: "), std::string::npos) << line;
    EXPECT_EQ(w.frontEnd.status(), 2) << line;
  }
}

TEST(ScriptFrontEndTest, LeadingAnswersAreQueuedBeforeTheWindowOpens) {
  // Comments and blank lines do not end the leading answers, but the dump does. The last yes
  // therefore stays in the script and must not be queued early.
  ScriptedWindows w(
      "# comment\n"
      "answer yes\n"
      "\n"
      "answer no\n"
      "dump txt_Name\n"
      "answer yes\n");
  // Has to come before the first question; without it the queue would be empty and the first
  // question would get the default, no.
  w.frontEnd.QueueLeadingAnswers();
  // Start-up's questions come before any window.
  EXPECT_EQ(w.frontEnd.ShowMessage(YesNoQuestion("確認", "一")), MsgAnswer::Yes);
  EXPECT_EQ(w.frontEnd.ShowMessage(YesNoQuestion("確認", "二")), MsgAnswer::No);
  // Both leading answers are used up, so this one takes the default. A yes here would mean that
  // the answer after the dump had been read too soon.
  EXPECT_EQ(w.frontEnd.ShowMessage(YesNoQuestion("確認", "三")), MsgAnswer::No);
  std::string output = w.Run();
  // The dump line that stopped the reading ahead must still be carried out once the window is
  // open.
  EXPECT_NE(output.find("window open frm_Main\ntxt_Name kind=textbox"), std::string::npos)
      << output;
}

TEST(ScriptFrontEndTest, ModalWindowRunsInsideTheActionThatOpenedIt) {
  ScriptedWindows w(
      "click psh_Open\n"
      "type txt_Dlg \"ﾊﾔﾃ\"\n"
      "click psh_End\n"  // the main window cannot be reached from the dialog
      "dump txt_Name\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "window open frm_Dialog\n"
            "error: 3: frm_Dialog has no control psh_End\n");
  EXPECT_EQ(w.frontEnd.status(), 2);

  // Here the dialog is closed properly. The first dump already shows 戻り, so the rest of the
  // opening action ran before the next script line was read. The dump after psh_End prints
  // nothing, because the closed main window has ended the session.
  ScriptedWindows v(
      "click psh_Open\n"
      "type txt_Dlg \"ﾊﾔﾃ\"\n"
      "click psh_Yes\n"
      "dump txt_Name\n"
      "click psh_End\n"
      "dump txt_Name\n");
  EXPECT_EQ(v.Run(),
            "window open frm_Main\n"
            "window open frm_Dialog\n"
            "window close frm_Dialog\n"
            "txt_Name kind=textbox text=\"戻り\" enabled=1 locked=0 visible=1 back=normal\n"
            "window close frm_Main\n");
  EXPECT_EQ(v.frontEnd.status(), 0);
  EXPECT_EQ(v.dialog.Get("txt_Dlg").text, "ﾊﾔﾃ");
}

TEST(ScriptFrontEndTest, ScriptEndingInsideAModalWindowClosesItAndFinishesTheAction) {
  // The end of the script closes the dialog, which lets RunModal return and the handler set the
  // text. The main window is left open, so the transcript has no closing line for it.
  ScriptedWindows w("click psh_Open\n");
  EXPECT_EQ(w.Run(),
            "window open frm_Main\n"
            "window open frm_Dialog\n"
            "window close frm_Dialog\n");
  EXPECT_EQ(w.main.Get("txt_Name").text, "戻り");
  EXPECT_TRUE(w.main.isOpen());
  EXPECT_EQ(w.frontEnd.status(), 0);
}

TEST(ScriptFrontEndTest, ALineThatCannotBeUnderstoodStopsTheSession) {
  struct Case {
    const char* script;
    const char* error;
  };
  // Each error must be the last thing printed, so the second dump of the first case may not
  // appear. The second case shows that blank lines count: its faulty line is number 3.
  const Case cases[] = {
      {"dump txt_Name\nclick txt_Nope\ndump txt_Name\n",
       "error: 2: frm_Main has no control txt_Nope\n"},
      {"\n\nselect cbo_Horse \"open\n", "error: 3: text without its closing quote\n"},
      {"click txt_Name\n",
       "error: 1: click needs an option button, a check box, a command button or a menu item: "
       "txt_Name\n"},
      {"type cbo_Horse \"x\"\n",
       "error: 1: type needs a text box or a combo box that allows typing: cbo_Horse\n"},
      {"items txt_Name\n", "error: 1: items needs a combo box or a list box: txt_Name\n"},
      {"dump txt_Name txt_Uma_m[4]\n", "error: 1: frm_Main has no control txt_Uma_m[4]\n"},
  };
  for (const Case& c : cases) {
    ScriptedWindows w(c.script);
    std::string output = w.Run();
    // The sizes are unsigned. With a shorter output the subtraction below would wrap round and
    // substr would throw, so the test stops here first.
    ASSERT_GE(output.size(), std::string(c.error).size()) << c.script;
    EXPECT_EQ(output.substr(output.size() - std::string(c.error).size()), c.error) << c.script;
    EXPECT_EQ(w.frontEnd.status(), 2) << c.script;
  }
}

TEST(ScriptFrontEndTest, ClosingTheMainWindowEndsTheSession) {
  // The second line is no command and would give status 2 if it were read; status 0 shows that
  // reading stopped at close.
  ScriptedWindows w("close\nthis line is never read\n");
  EXPECT_EQ(w.Run(), "window open frm_Main\nwindow close frm_Main\n");
  EXPECT_EQ(w.frontEnd.status(), 0);
}

/// Records what a viewer is told.
class RecordingViewer : public ScriptViewer {
 public:
  void WindowOpened(Form& form, bool overOwner) override {
    log.push_back("open " + form.name() + (overOwner ? " over" : ""));
  }
  // Only a count is kept, as the tests ask for a minimum and not for an exact number of notices.
  void Changed() override { ++changes; }
  void WindowClosed(Form& form) override { log.push_back("close " + form.name()); }
  bool SaveScreenshot(Form& form, const std::string& path) override {
    log.push_back("picture " + form.name() + " " + path);
    return saves;
  }
  std::vector<std::string> log;
  int changes = 0;
  // Set to false, it makes SaveScreenshot report failure although the request is still logged.
  bool saves = true;
};

TEST(ScriptFrontEndTest, ViewerSeesTheWindowsAndThePictureIsOfTheActiveWindow) {
  RecordingViewer viewer;
  // The script ends with the dialog open, so the picture is of the dialog and is taken before the
  // dialog is closed. The main window stays open and logs no close.
  ScriptedWindows w("click psh_Open\ntype txt_Dlg \"ﾊﾔﾃ\"\n");
  w.frontEnd.SetViewer(&viewer, "shot.png");
  w.Run();
  EXPECT_EQ(viewer.log,
            (std::vector<std::string>{"open frm_Main", "open frm_Dialog over",
                                      "picture frm_Dialog shot.png", "close frm_Dialog"}));
  EXPECT_GE(viewer.changes, 3);
  EXPECT_EQ(w.frontEnd.status(), 0);

  RecordingViewer failing;
  failing.saves = false;
  // When the script itself closes the main window, the picture still has to be requested before
  // the viewer hears of the close. The failed picture alone turns the status to 1.
  ScriptedWindows v("click psh_End\n");
  v.frontEnd.SetViewer(&failing, "shot.png");
  v.Run();
  EXPECT_EQ(failing.log, (std::vector<std::string>{"open frm_Main", "picture frm_Main shot.png",
                                                   "close frm_Main"}));
  EXPECT_EQ(v.frontEnd.status(), 1);
}

}  // namespace
}  // namespace stablora
